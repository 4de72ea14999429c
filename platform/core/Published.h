#pragma once
// Helpers that build TPropInfo entries from getters and setters, so a class declares its
// published properties in a few lines:
//
//   info.Add(IntProperty<TControl>("Left", &TControl::Left, &TControl::SetLeft, 0));
//   info.Add(BoolProperty<TGIFImage>("Animate", &TGIFImage::Animate, &TGIFImage::SetAnimate, false, Stored::Always));
//   info.Add(EventProperty<TForm, TNotifyEvent>("OnCreate", &TForm::OnCreate));
//   info.Add(ObjectProperty<TListBox, TStrings>("Items", &TListBox::Items));  // Items.Strings = ('a' 'b')
//   info.AddMethod(Method<TNotifyEvent>("FormCreate", &TSaverForm::FormCreate));
//
// Defaults follow the layout rule: a property is written only when it differs from its
// default; Stored::Always writes it whatever its value.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Exception.h"

enum class Stored { WhenNotDefault, Always, Never };

namespace published_detail {
int64_t ExpectInteger(const TLayoutValue& v, const std::string& prop);
bool ExpectBoolean(const TLayoutValue& v, const std::string& prop);
const std::string& ExpectString(const TLayoutValue& v, const std::string& prop);
int ExpectEnum(const TLayoutValue& v, const std::vector<std::string>& names, const std::string& prop);
uint32_t ExpectSet(const TLayoutValue& v, const std::vector<std::string>& names, const std::string& prop);
TLayoutValue SetValue(uint32_t bits, const std::vector<std::string>& names);
std::any BindHandler(TComponent* root, const TLayoutValue& v, const std::string& prop);

// Whether a layout writes a property that holds value: never, always, or when the value is
// not its default (a property without a default is always written).
template <class V>
bool IsStored(Stored stored, const std::optional<V>& def, const V& value)
{
    if (stored == Stored::Never) return false;
    return stored == Stored::Always || !def || value != *def;
}
}  // namespace published_detail

template <class T, class V>
TPropInfo IntProperty(std::string name, V (T::*get)() const, void (T::*set)(V),
                      std::optional<int64_t> def, Stored stored = Stored::WhenNotDefault)
{
    TPropInfo p;
    p.Name = name;
    p.Set = [=](TObject& o, const TLayoutValue& v, TComponent*) {
        (static_cast<T&>(o).*set)(static_cast<V>(published_detail::ExpectInteger(v, name)));
    };
    p.Get = [=](const TObject& o) {
        return TLayoutValue::OfInteger(static_cast<int64_t>((static_cast<const T&>(o).*get)()));
    };
    p.Stored = [=](const TObject& o) {
        return published_detail::IsStored(stored, def, static_cast<int64_t>((static_cast<const T&>(o).*get)()));
    };
    return p;
}

template <class T>
TPropInfo BoolProperty(std::string name, bool (T::*get)() const, void (T::*set)(bool),
                       std::optional<bool> def, Stored stored = Stored::WhenNotDefault)
{
    TPropInfo p;
    p.Name = name;
    p.Set = [=](TObject& o, const TLayoutValue& v, TComponent*) {
        (static_cast<T&>(o).*set)(published_detail::ExpectBoolean(v, name));
    };
    p.Get = [=](const TObject& o) {
        return TLayoutValue::OfIdent((static_cast<const T&>(o).*get)() ? "True" : "False");
    };
    p.Stored = [=](const TObject& o) {
        return published_detail::IsStored(stored, def, (static_cast<const T&>(o).*get)());
    };
    return p;
}

template <class T, class R>
TPropInfo StringProperty(std::string name, R (T::*get)() const,
                         void (T::*set)(const std::string&), std::string def = {})
{
    TPropInfo p;
    p.Name = name;
    p.Set = [=](TObject& o, const TLayoutValue& v, TComponent*) {
        (static_cast<T&>(o).*set)(published_detail::ExpectString(v, name));
    };
    p.Get = [=](const TObject& o) { return TLayoutValue::OfString(std::string((static_cast<const T&>(o).*get)())); };
    p.Stored = [=](const TObject& o) { return std::string((static_cast<const T&>(o).*get)()) != def; };
    return p;
}

// Enumerations are stored by their value names (names[i] is ordinal i).
template <class T, class E>
TPropInfo EnumProperty(std::string name, std::vector<std::string> names, E (T::*get)() const,
                       void (T::*set)(E), std::optional<E> def, Stored stored = Stored::WhenNotDefault)
{
    TPropInfo p;
    p.Name = name;
    p.Set = [=](TObject& o, const TLayoutValue& v, TComponent*) {
        (static_cast<T&>(o).*set)(static_cast<E>(published_detail::ExpectEnum(v, names, name)));
    };
    p.Get = [=](const TObject& o) {
        return TLayoutValue::OfIdent(names.at(static_cast<size_t>((static_cast<const T&>(o).*get)())));
    };
    p.Stored = [=](const TObject& o) {
        return published_detail::IsStored(stored, def, (static_cast<const T&>(o).*get)());
    };
    return p;
}

// Sets are bit masks; bit i is names[i].
template <class T>
TPropInfo SetProperty(std::string name, std::vector<std::string> names, uint32_t (T::*get)() const,
                      void (T::*set)(uint32_t), uint32_t def)
{
    TPropInfo p;
    p.Name = name;
    p.Set = [=](TObject& o, const TLayoutValue& v, TComponent*) {
        (static_cast<T&>(o).*set)(published_detail::ExpectSet(v, names, name));
    };
    p.Get = [=](const TObject& o) {
        return published_detail::SetValue((static_cast<const T&>(o).*get)(), names);
    };
    p.Stored = [=](const TObject& o) { return (static_cast<const T&>(o).*get)() != def; };
    return p;
}

// A property holding an object whose own properties are stored with dotted names.
template <class T, class Sub>
TPropInfo ObjectProperty(std::string name, Sub* (T::*get)() const)
{
    TPropInfo p;
    p.Name = name;
    p.Object = [=](TObject& o) -> TPersistent* { return (static_cast<T&>(o).*get)(); };
    return p;
}

namespace published_detail {
// An event: the layout names a handler method of the root component. has tells whether the
// component holds a handler; set hands one to it.
template <class T, class Fn, class Has, class Set>
TPropInfo MakeEventProperty(std::string name, Has has, Set set)
{
    TPropInfo p;
    p.Name = name;
    p.Set = [=](TObject& o, const TLayoutValue& v, TComponent* root) {
        auto& self = static_cast<T&>(o);
        std::any bound = BindHandler(root, v, name);
        const Fn* fn = std::any_cast<Fn>(&bound);
        if (!fn) throw ELayoutError("Handler " + v.Text + " does not fit event " + name);
        self.SetHandlerName(name, v.Text);
        set(self, *fn);
    };
    p.Get = [=](const TObject& o) { return TLayoutValue::OfIdent(static_cast<const T&>(o).HandlerName(name)); };
    p.Stored = [=](const TObject& o) {
        const auto& self = static_cast<const T&>(o);
        return has(self) && !self.HandlerName(name).empty();
    };
    return p;
}
}  // namespace published_detail

// An event held in a public handler member.
template <class T, class Fn>
TPropInfo EventProperty(std::string name, Fn T::*member)
{
    return published_detail::MakeEventProperty<T, Fn>(
        name, [member](const T& self) { return static_cast<bool>(self.*member); },
        [member](T& self, const Fn& fn) { self.*member = fn; });
}

// An event whose handler goes through the component's getter and setter, for components that
// act when their handler changes (a timer re-arms itself).
template <class T, class Fn, class R>
TPropInfo EventProperty(std::string name, R (T::*get)() const, void (T::*set)(Fn))
{
    using Handler = std::decay_t<Fn>;
    return published_detail::MakeEventProperty<T, Handler>(
        name, [get](const T& self) { return static_cast<bool>((self.*get)()); },
        [set](T& self, const Handler& fn) { (self.*set)(fn); });
}

// A field of the root that receives the part of that name: info.AddField(Field("LOGO", &TSaverForm::LOGO)).
template <class Root, class Part>
TFieldInfo Field(std::string name, Part* Root::*member)
{
    return TFieldInfo{name, [member, name](TComponent* root, TComponent* part) {
        auto* typed = dynamic_cast<Part*>(part);
        if (part && !typed) throw ELayoutError("Part " + name + " has the wrong class");
        static_cast<Root*>(root)->*member = typed;
    }};
}

// A handler method, bound to the receiver when a layout names it. Fn is the event type the
// method serves; the method takes the event's arguments.
template <class Fn, class T, class... Args>
TMethodInfo Method(std::string name, void (T::*method)(Args...))
{
    return TMethodInfo{std::move(name), [method](TComponent* receiver) -> std::any {
        T* self = static_cast<T*>(receiver);
        return Fn([self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); });
    }};
}
