#pragma once
// MasterTables: the twenty-nine master tables as one set, for the loads that
// take them all.
//
//   co_await MasterTables::LoadAllFromServerCache();   // after the master download

#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/Task.h"

class MasterTables {
public:
    // The server names of all tables ("mst_cities", …), in a fixed order.
    static const std::vector<std::string>& FileNames();
    // Starts LoadFromServerCache of every table, one after another, and waits
    // for all of them. A failed table fails the wait with its error once every
    // load has ended; the others keep the rows they loaded.
    static engine::Task<void> LoadAllFromServerCache();
    // Whether text reads as the table named mstName: a JSON array of its
    // records. For a name that no table has, any JSON array of objects.
    static bool ReadsAsTable(const std::string& mstName, std::string_view text);
    // Forgets every table's singleton (tests; never while a load runs).
    static void ResetAll();
};
