#pragma once
// The text form of a stored layout, read into a tree before anything is created:
//
//   object SaverForm: TSaverForm          a block: "object Name: TClass" (or "object TClass")
//     Color = clBlack                     properties in stored order, "Name = value"
//     Font.Height = -27                   a property of a sub-object, by dotted name
//     object LOGO: TGIFImage              nested blocks
//       Data = {0A1F...}
//     end
//   end
//
// Values: integers (-27, $80000005), strings ('it''s'#13#10'ok', continued over lines with
// "+"), identifiers (True, clBlack, FormCreate), sets ([fsBold, fsItalic]), string lists
// (( 'a' 'b' )) and binary data ({ hex digits, spaces and line breaks allowed }).
// Every fault raises ELayoutError naming the line and what was expected there.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LayoutValue.h"

struct TLayoutProperty {
    std::string Name;  // dotted for a sub-object's property
    TLayoutValue Value;
    int Line = 0;
};

struct TLayoutObject {
    std::string Name;  // empty when the block gives only a class
    std::string ClassName;
    int Line = 0;
    std::vector<TLayoutProperty> Properties;
    std::vector<TLayoutObject> Children;
};

TLayoutObject ParseLayout(std::string_view text);
