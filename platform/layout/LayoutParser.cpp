/*
 * Reads layout text into a tree by recursive descent, looking at one token at a time. Layout reads
 * a single root block; Object collects properties and calls itself for nested blocks, and Property
 * passes the right-hand side to Value. Each method starts on the first token of its construct and
 * leaves the lexer on the token after it. A fault raises ELayoutError at once, so the caller gets
 * either a whole tree or none.
 */
#include "platform/layout/LayoutParser.h"

#include "platform/layout/LayoutLexer.h"

namespace {

// Deeper nesting than any window needs; the bound keeps hostile input from exhausting the stack.
constexpr int MaxDepth = 64;

class TParser {
public:
    explicit TParser(std::string_view text) : FLex(text) {}

    TLayoutObject Layout()
    {
        TLayoutObject root = Object(1);
        // Rejects whatever follows the root's end, such as a second root block.
        if (Tok().Kind != TLayoutToken::End) Expected("end of text");
        return root;
    }

private:
    const TLayoutToken& Tok() const { return FLex.Current(); }

    // Reports the current token as the one found, so it must be called before advancing past the
    // offending token.
    [[noreturn]] void Expected(const std::string& what) const
    {
        RaiseLayoutError(Tok().Line, what + " expected but " + Tok().Describe() + " found");
    }

    void Take(char symbol)
    {
        if (!Tok().Is(symbol)) Expected(std::string("'") + symbol + "'");
        FLex.Advance();
    }

    std::string TakeIdent(const char* what)
    {
        if (Tok().Kind != TLayoutToken::Ident) Expected(what);
        std::string text = Tok().Text;
        FLex.Advance();
        return text;
    }

    TLayoutObject Object(int depth)
    {
        if (!Tok().IsWord("object")) Expected("'object'");
        // The root is at depth 1, so 64 levels are read and the 65th raises before its contents
        // are looked at.
        if (depth > MaxDepth) RaiseLayoutError(Tok().Line, "Objects nested too deeply");
        TLayoutObject obj;
        obj.Line = Tok().Line;
        FLex.Advance();
        std::string first = TakeIdent("object name");
        // The first identifier can be a name or a class; the colon decides. "object TPanel" leaves
        // Name empty and puts TPanel in ClassName.
        if (Tok().Is(':')) {
            FLex.Advance();
            obj.Name = std::move(first);
            obj.ClassName = TakeIdent("class name");
        } else {
            obj.ClassName = std::move(first);
        }
        for (;;) {
            // To the lexer, end and object are ordinary identifiers, so both must be tested before
            // the property case, or they would be read as property names.
            if (Tok().IsWord("end")) {
                FLex.Advance();
                return obj;
            }
            if (Tok().IsWord("object"))
                obj.Children.push_back(Object(depth + 1));
            else if (Tok().Kind == TLayoutToken::Ident)
                obj.Properties.push_back(Property());
            else if (Tok().Kind == TLayoutToken::End)
                RaiseLayoutError(Tok().Line, "'end' expected for object " + obj.ClassName + " begun at line " +
                                                 std::to_string(obj.Line) + " but end of text found");
            else
                Expected("property name, 'object' or 'end'");
        }
    }

    TLayoutProperty Property()
    {
        TLayoutProperty prop;
        prop.Line = Tok().Line;
        prop.Name = TakeIdent("property name");
        // Font.Height arrives as three tokens and is joined again here. The parts stay one dotted
        // name, which the reader of the tree splits.
        while (Tok().Is('.')) {
            FLex.Advance();
            prop.Name += "." + TakeIdent("property name after '.'");
        }
        Take('=');
        prop.Value = Value();
        return prop;
    }

    TLayoutValue Value()
    {
        // t refers to the lexer's current token, which Advance overwrites. The value is therefore
        // made from it first, and t is not used after advancing.
        const TLayoutToken& t = Tok();
        TLayoutValue value;
        switch (t.Kind) {
        case TLayoutToken::Integer:
            value = TLayoutValue::OfInteger(t.Number);
            FLex.Advance();
            return value;
        case TLayoutToken::String:
            return TLayoutValue::OfString(String());
        case TLayoutToken::Ident:
            value = TLayoutValue::OfIdent(t.Text);
            FLex.Advance();
            return value;
        case TLayoutToken::Binary:
            value = TLayoutValue::OfBinary(t.Bytes);
            FLex.Advance();
            return value;
        case TLayoutToken::Symbol:
            if (t.Is('[')) return Set();
            if (t.Is('(')) return List();
            break;
        case TLayoutToken::End:
            break;
        }
        // Reached by symbols that open no value and by the end of the text. Expected does not
        // return, so no value is needed here.
        Expected("property value");
    }

    // A string with its "+" continuations joined.
    std::string String()
    {
        if (Tok().Kind != TLayoutToken::String) Expected("string");
        std::string text = Tok().Text;
        FLex.Advance();
        while (Tok().Is('+')) {
            FLex.Advance();
            // A plus sign must be followed by another string; 'a' + 5 raises here.
            if (Tok().Kind != TLayoutToken::String) Expected("string after '+'");
            text += Tok().Text;
            FLex.Advance();
        }
        return text;
    }

    TLayoutValue Set()
    {
        Take('[');
        std::vector<std::string> items;
        // An empty set [] is allowed, but a trailing comma is not, because each comma must be
        // followed by an identifier. Order and duplicates are kept.
        if (!Tok().Is(']')) {
            items.push_back(TakeIdent("set element"));
            while (Tok().Is(',')) {
                FLex.Advance();
                items.push_back(TakeIdent("set element"));
            }
        }
        Take(']');
        return TLayoutValue::OfSet(std::move(items));
    }

    TLayoutValue List()
    {
        Take('(');
        std::vector<std::string> items;
        // Items are not separated by commas: each string starts a new item unless a plus sign
        // joins it to the one before. ( 'a' 'b' + 'c' ) gives the two items a and bc.
        while (!Tok().Is(')')) {
            if (Tok().Kind != TLayoutToken::String) Expected("string or ')'");
            items.push_back(String());
        }
        Take(')');
        return TLayoutValue::OfList(std::move(items));
    }

    TLayoutLexer FLex;
};

}  // namespace

TLayoutObject ParseLayout(std::string_view text)
{
    return TParser(text).Layout();
}
