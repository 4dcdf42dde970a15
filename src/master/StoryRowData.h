#pragma once
// The row of the four story tables (main, event, present-item and
// present-grade stories): one story and the scenario that plays it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"

struct StoryRowData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::string title_name;
        std::string title_kana;
        std::string scene_name;
        std::int32_t add_fanrank_point = 0;
        std::int32_t add_follower_num = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::string Title;                  // the story's title
    std::string Title_kana;             // the title's reading in kana
    std::string SceneName;              // the scenario that plays the story (empty: the default scenario)
    std::uint16_t AddFanrankPoint = 0;  // fan-rank points the story adds (not read)
    std::uint16_t AddFollowerNum = 0;   // followers the story adds (not read)

    static StoryRowData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 Title, 2 Title_kana, 3 SceneName, 4 AddFanrankPoint, 5 AddFollowerNum.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(StoryRowData::Data);
