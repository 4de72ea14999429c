#pragma once
// One property value as a stored layout spells it.
#include <cstdint>
#include <string>
#include <vector>

struct TLayoutValue {
    enum TKind { Integer, String, Ident, Set, List, Binary };
    TKind Kind = Integer;
    int64_t Number = 0;                // Integer
    std::string Text;                  // String, or Ident (True, False, clBlack, FormCreate)
    std::vector<std::string> Items;    // Set members, or List strings
    std::vector<uint8_t> Bytes;        // Binary

    static TLayoutValue OfInteger(int64_t v) { TLayoutValue r; r.Kind = Integer; r.Number = v; return r; }
    static TLayoutValue OfString(std::string v) { TLayoutValue r; r.Kind = String; r.Text = std::move(v); return r; }
    static TLayoutValue OfIdent(std::string v) { TLayoutValue r; r.Kind = Ident; r.Text = std::move(v); return r; }
    static TLayoutValue OfSet(std::vector<std::string> v) { TLayoutValue r; r.Kind = Set; r.Items = std::move(v); return r; }
    static TLayoutValue OfList(std::vector<std::string> v) { TLayoutValue r; r.Kind = List; r.Items = std::move(v); return r; }
    static TLayoutValue OfBinary(std::vector<uint8_t> v) { TLayoutValue r; r.Kind = Binary; r.Bytes = std::move(v); return r; }
    bool operator==(const TLayoutValue&) const = default;
};
