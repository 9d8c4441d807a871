// A UI Automation client that prints what a Windows screen reader is given: a window's tree, the focus and every focus change, one command a line on its input.
//
// Commands, one a line; each answer ends with a line "end COMMAND":
//   tree CAPTION         the tree of the visible top-level window with that caption, one
//                        element a line, indented two spaces a level
//   focus                the focused control: GetFocusedElement's answer, and what FindAll
//                        with a HasKeyboardFocus condition finds in the foreground window
//   value CAPTION NAME   the text of the input so named in that window, from its Value
//   patterns CAPTION NAME which of the Invoke, Value, Grid, Table and GridItem patterns
//                        that element offers ("pattern: Invoke", "no pattern: Grid"); none
//                        is used: the caller presses with the keyboard, as a player does
//   quit
// CAPTION and NAME are quoted where they hold spaces. An element is printed as
//   Type "Name" id=AutomationId enabled=yes|no|? focusable=... focused=...
// and from the start on each focus-changed event as it comes, as
//   focus changed: Type "Name"
// A call the system does not answer is said once, on a line of its own beginning
// "unanswered:", with how the same fact is read instead where this client does so.
#include <initguid.h>
#include <windows.h>
#include <uiautomation.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <utility>
#include <set>
#include <sstream>
#include <string>

namespace {

// Events come on UI Automation's own threads, answers on the main one: a line at a time.
std::mutex printing;
std::set<std::string> said;

void printLine(const std::string &line)
{
    const std::lock_guard<std::mutex> hold(printing);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A gap is said the first time it is met, not at every element.
void unanswered(const std::string &what)
{
    {
        const std::lock_guard<std::mutex> hold(printing);
        if (!said.insert(what).second)
            return;
    }
    printLine("unanswered: " + what);
}

std::string utf8(const wchar_t *text, int length)
{
    if (!text || length <= 0)
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring wide(const std::string &text)
{
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring chars(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), chars.data(), size);
    return chars;
}

std::string hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// Releases a COM pointer when it goes out of scope.
template <typename T>
struct Held
{
    T *p = nullptr;
    Held() = default;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    ~Held()
    {
        if (p)
            p->Release();
    }
    T **out() { return &p; }
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// A VARIANT cleared when it goes out of scope.
struct Value
{
    VARIANT v;
    Value() { ::VariantInit(&v); }
    Value(const Value &) = delete;
    Value &operator=(const Value &) = delete;
    ~Value() { ::VariantClear(&v); }
};

std::string typeName(CONTROLTYPEID type)
{
    switch (type) {
    case UIA_ButtonControlTypeId:
        return "Button";
    case UIA_EditControlTypeId:
        return "Edit";
    case UIA_TextControlTypeId:
        return "Text";
    case UIA_GroupControlTypeId:
        return "Group";
    case UIA_WindowControlTypeId:
        return "Window";
    case UIA_PaneControlTypeId:
        return "Pane";
    case UIA_TitleBarControlTypeId:
        return "TitleBar";
    case UIA_ImageControlTypeId:
        return "Image";
    case UIA_TableControlTypeId:
        return "Table";
    case UIA_DataItemControlTypeId:
        return "DataItem";
    case UIA_ScrollBarControlTypeId:
        return "ScrollBar";
    case UIA_CustomControlTypeId:
        return "Custom";
    default:
        return "type" + std::to_string(type);
    }
}

// One property as the provider gives it. GetCurrentPropertyValue is asked first, as a
// screen reader would; where it is not answered the same property is read with
// GetCurrentPropertyValueEx. A property the provider does not give stays VT_EMPTY.
void readProperty(IUIAutomationElement *element, PROPERTYID id, Value &value)
{
    HRESULT result = element->GetCurrentPropertyValue(id, &value.v);
    if (SUCCEEDED(result))
        return;
    unanswered("GetCurrentPropertyValue (" + hex(result) + "); properties are read with GetCurrentPropertyValueEx");
    ::VariantClear(&value.v);
    result = element->GetCurrentPropertyValueEx(id, TRUE, &value.v);
    if (FAILED(result)) {
        unanswered("GetCurrentPropertyValueEx of property " + std::to_string(id) + " (" + hex(result) + ")");
        ::VariantClear(&value.v);
    }
}

std::string textProperty(IUIAutomationElement *element, PROPERTYID id)
{
    Value value;
    readProperty(element, id, value);
    return value.v.vt == VT_BSTR ? utf8(value.v.bstrVal, static_cast<int>(::SysStringLen(value.v.bstrVal))) : "";
}

// "yes" or "no", or "?" where the provider gives no answer.
std::string flagProperty(IUIAutomationElement *element, PROPERTYID id)
{
    Value value;
    readProperty(element, id, value);
    if (value.v.vt != VT_BOOL)
        return "?";
    return value.v.boolVal ? "yes" : "no";
}

std::string typeOf(IUIAutomationElement *element)
{
    Value type;
    readProperty(element, UIA_ControlTypePropertyId, type);
    return typeName(type.v.vt == VT_I4 ? type.v.lVal : 0);
}

std::string typeAndName(IUIAutomationElement *element)
{
    return typeOf(element) + " \"" + textProperty(element, UIA_NamePropertyId) + "\"";
}

std::string describe(IUIAutomationElement *element)
{
    return typeAndName(element) + " id=" + textProperty(element, UIA_AutomationIdPropertyId)
           + " enabled=" + flagProperty(element, UIA_IsEnabledPropertyId)
           + " focusable=" + flagProperty(element, UIA_IsKeyboardFocusablePropertyId)
           + " focused=" + flagProperty(element, UIA_HasKeyboardFocusPropertyId);
}

class FocusPrinter final : public IUIAutomationFocusChangedEventHandler
{
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_count)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const auto count = static_cast<ULONG>(::InterlockedDecrement(&m_count));
        if (count == 0)
            delete this;
        return count;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IUIAutomationFocusChangedEventHandler)) {
            *object = static_cast<IUIAutomationFocusChangedEventHandler *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *sender) override
    {
        printLine("focus changed: " + typeAndName(sender));
        return S_OK;
    }

private:
    LONG m_count = 1;
};

class Reader
{
public:
    explicit Reader(IUIAutomation &automation)
        : m_automation(automation)
    {
    }

    void tree(const std::string &caption)
    {
        Held<IUIAutomationElement> window;
        Held<IUIAutomationTreeWalker> walker;
        if (windowElement(caption, window) && treeWalker(walker))
            walk(*walker.p, *window.p, 0, [](IUIAutomationElement &, const std::string &line) {
                printLine(line);
                return false;
            });
    }

    void focus()
    {
        Held<IUIAutomationElement> focused;
        const HRESULT result = m_automation.GetFocusedElement(focused.out());
        if (SUCCEEDED(result) && focused)
            printLine("GetFocusedElement: " + describe(focused.p));
        else
            printLine("GetFocusedElement: nothing (" + hex(result) + ")");
        Value yes;
        yes.v.vt = VT_BOOL;
        yes.v.boolVal = VARIANT_TRUE;
        Held<IUIAutomationCondition> hasFocus;
        m_automation.CreatePropertyCondition(UIA_HasKeyboardFocusPropertyId, yes.v, hasFocus.out());
        // A screen reader follows the focus in the foreground window; the desktop's own
        // element does not reach into the programs' providers here.
        Held<IUIAutomationElement> foreground;
        const HRESULT reached = m_automation.ElementFromHandle(::GetForegroundWindow(), foreground.out());
        if (FAILED(reached) || !foreground) {
            unanswered("ElementFromHandle of the foreground window (" + hex(reached) + ")");
            return;
        }
        Held<IUIAutomationElementArray> found;
        const HRESULT searched = foreground->FindAll(TreeScope_Subtree, hasFocus.p, found.out());
        int count = 0;
        if (SUCCEEDED(searched) && found)
            found->get_Length(&count);
        else
            unanswered("FindAll(HasKeyboardFocus) (" + hex(searched) + ")");
        // In the tree's order: the window first, the control holding the focus last.
        for (int i = 0; i < count; ++i) {
            Held<IUIAutomationElement> element;
            found->GetElement(i, element.out());
            if (element)
                printLine("HasKeyboardFocus: " + describe(element.p));
        }
    }

    void value(const std::string &caption, const std::string &name)
    {
        Held<IUIAutomationElement> element;
        // The input, not the caption beside it that gives it its name.
        if (!namedElement(caption, name, element, "Edit"))
            return;
        Value text;
        HRESULT result = element->GetCurrentPropertyValue(UIA_ValueValuePropertyId, &text.v);
        if (FAILED(result)) {
            ::VariantClear(&text.v);
            result = element->GetCurrentPropertyValueEx(UIA_ValueValuePropertyId, TRUE, &text.v);
        }
        if (SUCCEEDED(result) && text.v.vt == VT_BSTR) {
            printLine("value: \"" + utf8(text.v.bstrVal, static_cast<int>(::SysStringLen(text.v.bstrVal))) + "\"");
            return;
        }
        Held<IUIAutomationValuePattern> pattern;
        result = element->GetCurrentPatternAs(UIA_ValuePatternId, __uuidof(IUIAutomationValuePattern),
                                              reinterpret_cast<void **>(pattern.out()));
        BSTR read = nullptr;
        if (SUCCEEDED(result) && pattern)
            result = pattern->get_CurrentValue(&read);
        if (SUCCEEDED(result) && pattern) {
            printLine("value: \"" + utf8(read, static_cast<int>(::SysStringLen(read))) + "\"");
            ::SysFreeString(read);
            return;
        }
        unanswered("the Value property and pattern of " + typeOf(element.p) + " elements (" + hex(result) + ")");
    }

    // Which of the control patterns a screen reader would use the element offers; those
    // not answered are said in one line.
    void patterns(const std::string &caption, const std::string &name)
    {
        Held<IUIAutomationElement> element;
        if (!namedElement(caption, name, element))
            return;
        const std::pair<PATTERNID, const char *> wanted[] = {
            {UIA_InvokePatternId, "Invoke"}, {UIA_ValuePatternId, "Value"}, {UIA_GridPatternId, "Grid"},
            {UIA_TablePatternId, "Table"},   {UIA_GridItemPatternId, "GridItem"},
        };
        std::string gaps;
        HRESULT failure = S_OK;
        for (const auto &[id, patternName] : wanted) {
            Held<IUnknown> pattern;
            const HRESULT result = element->GetCurrentPattern(id, pattern.out());
            if (SUCCEEDED(result)) {
                printLine(std::string(pattern ? "pattern: " : "no pattern: ") + patternName);
            } else {
                gaps += std::string(gaps.empty() ? "" : ", ") + patternName;
                failure = result;
            }
        }
        if (!gaps.empty())
            unanswered("the " + gaps + " patterns of " + typeOf(element.p) + " elements (" + hex(failure) + ")");
    }

private:
    // The visible top-level window with the caption, as a screen reader reaches it from
    // its window handle.
    bool windowElement(const std::string &caption, Held<IUIAutomationElement> &element)
    {
        HWND window = ::FindWindowW(nullptr, wide(caption).c_str());
        if (!window || !::IsWindowVisible(window)) {
            printLine("no window \"" + caption + "\"");
            return false;
        }
        const HRESULT result = m_automation.ElementFromHandle(window, element.out());
        if (FAILED(result) || !element) {
            printLine("unanswered: ElementFromHandle(\"" + caption + "\") (" + hex(result) + ")");
            return false;
        }
        return true;
    }

    // The raw view, or where it is not answered a walker over every element, the same view.
    bool treeWalker(Held<IUIAutomationTreeWalker> &walker)
    {
        HRESULT result = m_automation.get_RawViewWalker(walker.out());
        if (SUCCEEDED(result) && walker)
            return true;
        unanswered("get_RawViewWalker (" + hex(result) + "); the tree is walked by CreateTreeWalker(TrueCondition)");
        Held<IUIAutomationCondition> all;
        m_automation.CreateTrueCondition(all.out());
        result = m_automation.CreateTreeWalker(all.p, walker.out());
        if (SUCCEEDED(result) && walker)
            return true;
        unanswered("CreateTreeWalker (" + hex(result) + ")");
        return false;
    }

    // The first element of the window's tree with the name (and the type, where one is
    // given), found by walking the tree: a FindAll with a Name condition is not answered here.
    bool namedElement(const std::string &caption, const std::string &name, Held<IUIAutomationElement> &element,
                      const std::string &type = {})
    {
        Held<IUIAutomationElement> window;
        Held<IUIAutomationTreeWalker> walker;
        if (!windowElement(caption, window) || !treeWalker(walker))
            return false;
        walk(*walker.p, *window.p, 0, [&](IUIAutomationElement &candidate, const std::string &) {
            if (textProperty(&candidate, UIA_NamePropertyId) != name || (!type.empty() && typeOf(&candidate) != type))
                return false;
            candidate.AddRef();
            element.p = &candidate;
            return true;
        });
        if (!element)
            printLine("no element \"" + name + "\" in \"" + caption + "\"");
        return static_cast<bool>(element);
    }

    // Visits the element and every one below it, depth first, until visit returns true.
    template <typename Visit>
    bool walk(IUIAutomationTreeWalker &walker, IUIAutomationElement &element, int depth, const Visit &visit)
    {
        if (visit(element, std::string(2 * static_cast<std::size_t>(depth), ' ') + describe(&element)))
            return true;
        IUIAutomationElement *child = nullptr;
        walker.GetFirstChildElement(&element, &child);
        while (child) {
            const bool done = walk(walker, *child, depth + 1, visit);
            IUIAutomationElement *next = nullptr;
            if (!done)
                walker.GetNextSiblingElement(child, &next);
            child->Release();
            if (done)
                return true;
            child = next;
        }
        return false;
    }

    IUIAutomation &m_automation;
};

} // namespace

int wmain()
{
    // Lines end as the caller's tools expect them, without a carriage return.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Held<IUIAutomation> automation;
    const HRESULT made = ::CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                            __uuidof(IUIAutomation), reinterpret_cast<void **>(automation.out()));
    if (FAILED(made) || !automation) {
        std::fprintf(stderr, "no UI Automation client: CoCreateInstance gave %s\n", hex(made).c_str());
        return 1;
    }
    auto *printer = new FocusPrinter;
    const HRESULT added = automation->AddFocusChangedEventHandler(nullptr, printer);
    if (FAILED(added))
        unanswered("AddFocusChangedEventHandler (" + hex(added) + ")");
    printLine("ready");

    Reader reader(*automation.p);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string command;
        std::string caption;
        std::string name;
        words >> command >> std::quoted(caption) >> std::quoted(name);
        if (command == "quit")
            break;
        if (command == "tree")
            reader.tree(caption);
        else if (command == "focus")
            reader.focus();
        else if (command == "value")
            reader.value(caption, name);
        else if (command == "patterns")
            reader.patterns(caption, name);
        else
            printLine("unknown command \"" + command + "\"");
        printLine("end " + command);
    }
    if (SUCCEEDED(added))
        automation->RemoveFocusChangedEventHandler(printer);
    printer->Release();
    return 0;
}
