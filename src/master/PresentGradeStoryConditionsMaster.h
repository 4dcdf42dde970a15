#pragma once
// PresentGradeStoryConditionsMaster: the unlock conditions of the present-grade stories: a count of gifts of
// a grade to a cat.
// The server decides; the client only loads the rows.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct PresentGradeStoryConditionsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t story_id = 0;
        std::int32_t grade = 0;
        std::int32_t count = 0;
        std::int32_t cat_id = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t story_id = 0;  // the present-grade story it unlocks
    std::uint8_t grade = 0;      // a gift grade (as GiftItem Grade)
    std::uint16_t count = 0;     // the count that goes with the grade
    std::uint8_t cat_id = 0;     // the cat, a TN::Data::CatId code

    static PresentGradeStoryConditionsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 story_id, 2 grade, 3 count, 4 cat_id.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(PresentGradeStoryConditionsMasterData::Data);

class PresentGradeStoryConditionsMaster
    : public Master<PresentGradeStoryConditionsMaster, PresentGradeStoryConditionsMasterData> {
public:
    static constexpr const char* fileName = "mst_present_grade_story_conditions";
    const std::string masterPath;  // "/DataMaster/mst_present_grade_story_conditions"

    PresentGradeStoryConditionsMaster();
};
extern template class Master<PresentGradeStoryConditionsMaster, PresentGradeStoryConditionsMasterData>;
