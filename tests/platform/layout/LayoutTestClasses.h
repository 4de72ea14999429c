#pragma once
// Small component classes for the layout tests: a form-like root with every kind of
// property, parts that nest inside each other, a picture with stored binary data and a
// non-visual timer. Loaded calls are logged so tests can check their order and timing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/StringList.h"
#include "tests/support/TestSupport.h"

class TLtPart;
class TLtPicture;
class TLtTimer;

// Names of the components whose Loaded ran, in order; tests clear it first.
std::vector<std::string>& LoadLog();
// When set, runs inside every Loaded, after the name is logged.
std::function<void(TComponent*)>& LoadProbe();
// TLtPart instances alive right now (pictures included).
int LivePartCount();
using testing_support::MessageOf;

enum TLtFontStyle { fsBold, fsItalic, fsUnderline };

class TLtFont : public TPersistent {
public:
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t height) { FHeight = height; }
    std::string Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; }
    uint32_t Style() const { return FStyle; }
    void SetStyle(uint32_t style) { FStyle = style; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    int32_t FHeight = -11;
    std::string FName = "Arial";
    uint32_t FStyle = 0;
};

enum TLtPosition { poDesigned, poScreenCenter, poDefault };
using TLtKeyEvent = std::function<void(TObject* sender, int key)>;

class TLtForm : public TComponent {
public:
    explicit TLtForm(TComponent* owner = nullptr);

    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& caption) { FCaption = caption; }
    int32_t Color() const { return FColor; }
    void SetColor(int32_t color) { FColor = color; }
    bool KeepOnTop() const { return FKeepOnTop; }
    void SetKeepOnTop(bool value) { FKeepOnTop = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    TLtPosition Position() const { return FPosition; }
    void SetPosition(TLtPosition position) { FPosition = position; }
    TLtFont* Font() const { return FFont.get(); }
    TStringList* Lines() const { return FLines.get(); }

    TNotifyEvent OnCreate;
    TNotifyEvent OnClick;

    // Handlers a layout binds by name.
    void FormCreate(TObject* sender);
    void FormClick(TObject* sender);
    void FormKey(TObject* sender, int key);
    std::vector<std::string> calls;  // "<handler> <sender's name>"

    // Published fields.
    TLtPart* Panel = nullptr;
    TLtPicture* Logo = nullptr;
    TLtTimer* Timer = nullptr;

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    std::string FCaption;
    int32_t FColor = static_cast<int32_t>(0x8000000F);
    bool FKeepOnTop = false;
    bool FVisible = false;
    TLtPosition FPosition = poDesigned;
    std::unique_ptr<TLtFont> FFont = std::make_unique<TLtFont>();
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
};

// A form class of its own whose layout may also be written for its ancestor TLtForm.
class TLtMainForm : public TLtForm {
public:
    using TLtForm::TLtForm;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};

// A visual part: lives inside a parent (the form or another part) and may hold parts.
class TLtPart : public TComponent {
public:
    explicit TLtPart(TComponent* owner);
    ~TLtPart() override;

    int32_t Left() const { return FLeft; }
    void SetLeft(int32_t left) { FLeft = left; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t width) { FWidth = width; }
    std::string Hint() const { return FHint; }
    void SetHint(const std::string& hint) { FHint = hint; }
    TNotifyEvent OnClick;

    TComponent* Parent() const { return FParent; }
    const std::vector<TLtPart*>& Children() const { return FChildren; }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    TComponent* FParent = nullptr;
    std::vector<TLtPart*> FChildren;  // not owned: the root owns every part
    int32_t FLeft = 0;
    int32_t FWidth = 105;
    std::string FHint;
};

// A part with a picture stored as binary data, taken in only by Loaded.
class TLtPicture : public TLtPart {
public:
    using TLtPart::TLtPart;

    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch) { FStretch = stretch; }
    std::vector<uint8_t> data;      // what the layout stored
    std::vector<uint8_t> picture;   // data, once Loaded has taken it in
    bool stretchSeenByLoaded = false;

    void DefineProperties(TFiler& filer) override;
    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    bool FStretch = false;
};

// A non-visual part: no parent, stored directly in the root's block.
class TLtTimer : public TComponent {
public:
    using TComponent::TComponent;

    int32_t Interval() const { return FInterval; }
    void SetInterval(int32_t interval) { FInterval = interval; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    TNotifyEvent OnTimer;

    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    int32_t FInterval = 1000;
    bool FEnabled = true;
};
