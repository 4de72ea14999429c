#pragma once
// One property value as a stored layout spells it.
#include <cstdint>
#include <string>
#include <vector>

struct TLayoutValue {
    enum Kind { Integer, String, Ident, Set, List, Binary };
    Kind kind = Integer;
    int64_t integer = 0;
    std::string text;                  // String, or Ident (True, False, clBlack, FormCreate)
    std::vector<std::string> items;    // Set members, or List strings
    std::vector<uint8_t> bytes;        // Binary

    static TLayoutValue OfInteger(int64_t v) { TLayoutValue r; r.kind = Integer; r.integer = v; return r; }
    static TLayoutValue OfString(std::string v) { TLayoutValue r; r.kind = String; r.text = std::move(v); return r; }
    static TLayoutValue OfIdent(std::string v) { TLayoutValue r; r.kind = Ident; r.text = std::move(v); return r; }
    static TLayoutValue OfSet(std::vector<std::string> v) { TLayoutValue r; r.kind = Set; r.items = std::move(v); return r; }
    static TLayoutValue OfList(std::vector<std::string> v) { TLayoutValue r; r.kind = List; r.items = std::move(v); return r; }
    static TLayoutValue OfBinary(std::vector<uint8_t> v) { TLayoutValue r; r.kind = Binary; r.bytes = std::move(v); return r; }
    bool operator==(const TLayoutValue&) const = default;
};
