#pragma once

#include "Wexel/SkinEngine/Attributes/SkinAttributeReader.h"

namespace Wexel::AppEngine {

// The keyword tables that the widget and window elements share, in the order their words are
// tried, with the values the toolkit takes.

// "cursor" after "system::": the toolkit's system cursor kinds.
constexpr CAttributeKeyword kCursorKeywords[] = {
    {"normal", 0},        {"hand", 1}, {"cross", 2}, {"size", 5},   {"size_h", 6},   {"size_v", 7}, {"size_up_left", 8},
    {"size_up_right", 9}, {"wait", 3}, {"no", 10},   {"Ibeam", 12}, {"working", 11}, {"up", 4},     {"open_hand", 13}};

// "font_quality": the font description's quality.
constexpr CAttributeKeyword kFontQualityKeywords[] = {
    {"cleartype", 2}, {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}};

constexpr CAttributeKeyword kFontWeightKeywords[] = {{"bold", 700}, {"normal", 400}};

// "fit_text": the text drawer's fit mode.
constexpr CAttributeKeyword kFitTextKeywords[] = {{"truncate", 1}, {"ellipsis", 2}, {"abbreviate", 3}};

// Alignments: 0 left or top, 1 centre, 2 right or bottom.
constexpr CAttributeKeyword kHAlignKeywords[] = {{"left", 0}, {"right", 2}};
constexpr CAttributeKeyword kVAlignKeywords[] = {{"top", 0}, {"bottom", 2}};

// "offscreen_type" of native widgets: 0 none, 1 a device-dependent bitmap, 2 (the default) a
// 24-bit bitmap.
constexpr CAttributeKeyword kOffscreenKeywords[] = {{"card", 1}, {"none", 0}};

// The style word of a skin window: one bit per attribute, set unless "false" for those on by
// default and only for "true" for the others.
struct CWindowStyleFlag {
    const char *attribute;
    int bit;
    bool onByDefault;
};
constexpr CWindowStyleFlag kWindowStyleFlags[] = {{"enable_close", 0x01, true},    {"enable_minimize", 0x02, true},
                                                  {"enable_maximize", 0x04, true}, {"borderless", 0x08, false},
                                                  {"enable_sys_menu", 0x10, true}, {"enable_titlebar", 0x20, true},
                                                  {"floating", 0x40, false},       {"enable_resize", 0x80, false}};

inline int ReadWindowStyle(const CSkinAttributeReader &reader) {
    int style = 0;
    for (const CWindowStyleFlag &flag : kWindowStyleFlags)
        if (flag.onByDefault ? reader.IsNotFalse(flag.attribute) : reader.IsTrue(flag.attribute))
            style |= flag.bit;
    return style;
}

} // namespace Wexel::AppEngine
