#pragma once
// A published colour: stored by its cl name where it has one (clBtnFace, clWhite), else as
// a number; either form is read back.
//
//   info.Add(ColorProperty<TControl>("Color", &TControl::Color, &TControl::SetColor, clBtnFace));
#include <optional>
#include <string>

#include "platform/core/Published.h"
#include "platform/graphics/Color.h"

namespace published_detail {
TColor ExpectColor(const TLayoutValue& v, const std::string& prop);
TLayoutValue ColorValue(TColor color);
}  // namespace published_detail

template <class T>
TPropInfo ColorProperty(std::string name, TColor (T::*get)() const, void (T::*set)(TColor),
                        std::optional<TColor> def, Stored stored = Stored::WhenNotDefault)
{
    TPropInfo p;
    p.Name = name;
    p.Set = [=](TObject& o, const TLayoutValue& v, TComponent*) {
        (static_cast<T&>(o).*set)(published_detail::ExpectColor(v, name));
    };
    p.Get = [=](const TObject& o) { return published_detail::ColorValue((static_cast<const T&>(o).*get)()); };
    p.Stored = [=](const TObject& o) {
        if (stored == Stored::Never) return false;
        return stored == Stored::Always || !def || (static_cast<const T&>(o).*get)() != *def;
    };
    return p;
}
