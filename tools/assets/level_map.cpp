// The level select map's table and button placement.
#include "level_map.h"

namespace assets {

// Supplies the two inputs for drawing the level map: which button opens which level on each page,
// and where the buttons of a page stand. The table lists pages bottom to top and levels in rising
// order without gaps, 1 to 100. The page artist takes a page's range from its first and last
// button, so no page may be empty or out of order. It also indexes two eight-entry colour arrays
// by page number, so a ninth page needs more colours. Slots match buttons by index, and their
// count comes from the page's button list.
const std::vector<LevelPage>& level_pages() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. Button numbers do not follow level numbers: Button_5 opens level 1, so neither
    // can be worked out from the other.
    static const std::vector<LevelPage> pages = {
        {"Image_16",
         {{"Button_5", 1},
          {"Button_4", 2},
          {"Button_2", 3},
          {"Button_3", 4},
          {"Button_6", 5},
          {"Button_1", 6},
          {"Button_7", 7},
          {"Button_28", 8},
          {"Button_29", 9},
          {"Button_30", 10},
          {"Button_10", 11},
          {"Button_11", 12}}},
        {"Image_17",
         {{"Button_15", 13},
          {"Button_16", 14},
          {"Button_17", 15},
          {"Button_18", 16},
          {"Button_19", 17},
          {"Button_20", 18},
          {"Button_21", 19},
          {"Button_22", 20},
          {"Button_23", 21},
          {"Button_24", 22},
          {"Button_27", 23},
          {"Button_31", 24}}},
        {"Image_18",
         {{"Button_32", 25},
          {"Button_33", 26},
          {"Button_34", 27},
          {"Button_35", 28},
          {"Button_36", 29},
          {"Button_37", 30},
          {"Button_38", 31},
          {"Button_39", 32},
          {"Button_40", 33},
          {"Button_41", 34},
          {"Button_42", 35},
          {"Button_43", 36},
          {"Button_44", 37},
          {"Button_45", 38}}},
        {"Image_19",
         {{"Button_46", 39},
          {"Button_47", 40},
          {"Button_48", 41},
          {"Button_49", 42},
          {"Button_50", 43},
          {"Button_51", 44},
          {"Button_52", 45},
          {"Button_53", 46},
          {"Button_54", 47},
          {"Button_56", 48},
          {"Button_57", 49},
          {"Button_58", 50},
          {"Button_59", 51}}},
        {"Image_20",
         {{"Button_8", 52},
          {"Button_9", 53},
          {"Button_12", 54},
          {"Button_13", 55},
          {"Button_14", 56},
          {"Button_25", 57},
          {"Button_26", 58},
          {"Button_55", 59},
          {"Button_60", 60},
          {"Button_61", 61},
          {"Button_62", 62},
          {"Button_63", 63},
          {"Button_64", 64}}},
        {"Image_21",
         {{"Button_65", 65},
          {"Button_66", 66},
          {"Button_67", 67},
          {"Button_68", 68},
          {"Button_69", 69},
          {"Button_70", 70},
          {"Button_71", 71},
          {"Button_72", 72},
          {"Button_73", 73},
          {"Button_74", 74},
          {"Button_75", 75},
          {"Button_76", 76},
          {"Button_77", 77},
          {"Button_78", 78}}},
        {"Image_22",
         {{"Button_80", 79},
          {"Button_81", 80},
          {"Button_82", 81},
          {"Button_83", 82},
          {"Button_84", 83},
          {"Button_85", 84},
          {"Button_86", 85},
          {"Button_87", 86},
          {"Button_88", 87},
          {"Button_89", 88},
          {"Button_90", 89},
          {"Button_92", 90},
          {"Button_93", 91}}},
        {"Image_23",
         {{"Button_94", 92},
          {"Button_95", 93},
          {"Button_96", 94},
          {"Button_97", 95},
          {"Button_98", 96},
          {"Button_99", 97},
          {"Button_100", 98},
          {"Button_101", 99},
          {"Button_102", 100}}},
    };
    return pages;
}

// Fills rows of three from the bottom and spreads them evenly between the two height limits,
// whatever the count. Nine buttons give three rows at y 110, 355 and 600; thirteen give five rows,
// 122.5 apart, the last with a single button. A count of zero returns an empty list.
std::vector<Slot> level_slots(int count) {
    constexpr int columns = 3;
    constexpr double xs[columns] = {105, 240, 375};
    constexpr double bottom = 110;
    constexpr double top = 600;
    // Rounds up so that a part-filled row still counts: 12 gives 4 rows, 13 gives 5.
    const int rows = (count + columns - 1) / columns;
    std::vector<Slot> slots;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // Odd rows run right to left, so each row starts above the end of the one before: slots 2
        // and 3 both have x 375, and slot 5 is back at 105.
        const int col = row % 2 == 0 ? i % columns : columns - 1 - i % columns;
        // A single row sits at the bottom, as the spacing formula would divide zero by zero.
        const double y = rows == 1 ? bottom : bottom + (top - bottom) * row / (rows - 1);
        slots.push_back({xs[col], y});
    }
    return slots;
}

}  // namespace assets
