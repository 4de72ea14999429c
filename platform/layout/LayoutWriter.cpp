/*
 * Turns a component tree into text by walking it depth first and appending to one string. For each
 * object the published properties come first, each value passed through FormatValue, then the
 * object's DefineProperties is run against a filer that sends its binary data back through the
 * same Property method. Children are written before the enclosing "end", so blocks nest as the
 * parts do. Sub-objects open no block: they recurse with a longer name prefix at the same depth.
 */
#include "platform/layout/LayoutWriter.h"

#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Filer.h"
#include "platform/files/MemoryStream.h"

namespace {

constexpr size_t HexDigitsPerLine = 64;
constexpr size_t StringPieceLength = 64;

std::string Indent(int depth) { return std::string(static_cast<size_t>(depth) * 2, ' '); }

// Quoted runs for printable bytes, #nn for control bytes, cut into pieces of about
// StringPieceLength characters that the reader joins again at each "+".
std::vector<std::string> StringPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    bool quoted = false;
    auto closeQuote = [&] {
        if (quoted) piece += '\'';
        quoted = false;
    };
    for (char c : text) {
        // Tested before a character is added, so a piece can end a few characters over the limit,
        // but a doubled quote or a #nn is never split between two pieces.
        if (piece.size() >= StringPieceLength) {
            closeQuote();
            pieces.push_back(std::move(piece));
            // A moved-from string has no promised content, so it is emptied before reuse.
            piece.clear();
        }
        // Where char is signed, bytes from 0x80 up would otherwise compare below ' ' and be
        // written as control codes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ') {
            closeQuote();
            // A control byte stands outside the quotes: a, line feed, b gives 'a'#10'b'.
            piece += '#' + std::to_string(byte);
            continue;
        }
        if (!quoted) piece += '\'';
        quoted = true;
        piece += c;
        if (c == '\'') piece += '\'';
    }
    closeQuote();
    // Only an empty text gets here with an empty piece; it is written as a pair of quotes.
    if (piece.empty()) piece = "''";
    pieces.push_back(std::move(piece));
    return pieces;
}

std::string HexLines(const std::vector<uint8_t>& bytes, int depth)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Two digits a byte make 32 bytes a line. The break comes before each line, so empty data
        // gives "{}".
        if (i % (HexDigitsPerLine / 2) == 0) out += "\n" + Indent(depth);
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The text after "Name = "; depth is the property line's, continuation lines go one deeper.
std::string FormatValue(const TLayoutValue& value, int depth)
{
    switch (value.Kind) {
    case TLayoutValue::Integer:
        return std::to_string(value.Number);
    case TLayoutValue::Ident:
        return value.Text;
    case TLayoutValue::String: {
        std::string out;
        for (const auto& piece : StringPieces(value.Text))
            out += (out.empty() ? "" : " +\n" + Indent(depth + 1)) + piece;
        return out;
    }
    case TLayoutValue::Set: {
        std::string out = "[";
        for (size_t i = 0; i < value.Items.size(); ++i) out += (i ? ", " : "") + value.Items[i];
        return out + "]";
    }
    case TLayoutValue::List: {
        std::string out = "(";
        // Each item is formatted as a string of its own, one level deeper, so its continuation
        // lines are indented past the item itself.
        for (const auto& item : value.Items) out += "\n" + Indent(depth + 1) + FormatValue(TLayoutValue::OfString(item), depth + 1);
        return out + ")";
    }
    case TLayoutValue::Binary:
        return "{" + HexLines(value.Bytes, depth + 1) + "}";
    }
    return {};
}

class TLayoutWriter {
public:
    explicit TLayoutWriter(TComponent* root) : FRoot(root) {}

    std::string Write()
    {
        Component(FRoot, 0);
        // Moves the text out, so a writer serves for one call.
        return std::move(FOut);
    }

    void Property(const std::string& name, const TLayoutValue& value, int depth)
    {
        FOut += Indent(depth) + name + " = " + FormatValue(value, depth) + "\n";
    }

private:
    void Component(TComponent* component, int depth)
    {
        FOut += Indent(depth) + "object ";
        if (!component->Name().empty()) FOut += component->Name() + ": ";
        FOut += component->ClassName() + "\n";
        Properties(*component, "", depth + 1);
        // The root is passed at every level, not the component being written.
        component->GetChildren([&](TComponent* child) { Component(child, depth + 1); }, FRoot);
        FOut += Indent(depth) + "end\n";
    }

    void Properties(TPersistent& object, const std::string& prefix, int depth);

    TComponent* FRoot;
    std::string FOut;
};

// Hands the writer each binary property an object declares, when it has data to store.
class TWriteFiler : public TFiler {
public:
    TWriteFiler(TLayoutWriter& writer, const std::string& prefix, int depth)
        : FWriter(writer), FPrefix(prefix), FDepth(depth) {}

    void DefineBinaryProperty(const std::string& name, std::function<void(TStream&)>,
                              std::function<void(TStream&)> writeData, bool hasData) override
    {
        if (!hasData || !writeData) return;
        TMemoryStream stream;
        writeData(stream);
        const auto* begin = reinterpret_cast<const uint8_t*>(stream.Memory());
        FWriter.Property(FPrefix + name, TLayoutValue::OfBinary({begin, begin + stream.Size()}), FDepth);
    }

private:
    TLayoutWriter& FWriter;
    std::string FPrefix;
    int FDepth;
};

void TLayoutWriter::Properties(TPersistent& object, const std::string& prefix, int depth)
{
    for (const TPropInfo* p : object.ClassInfo().Properties()) {
        // A property without a Stored test is always written.
        if (p->Stored && !p->Stored(object)) continue;
        if (p->Object) {
            // A sub-object Font with a property Size gives "Font.Size"; a null sub-object writes
            // nothing.
            if (TPersistent* sub = p->Object(object)) Properties(*sub, prefix + p->Name + ".", depth);
        } else if (p->Get) {
            Property(prefix + p->Name, p->Get(object), depth);
        }
    }
    // Made for each object with its own prefix, so binary data of a sub-object gets a dotted name
    // too.
    TWriteFiler filer(*this, prefix, depth);
    object.DefineProperties(filer);
}

}  // namespace

std::string WriteLayout(TComponent* root)
{
    return TLayoutWriter(root).Write();
}
