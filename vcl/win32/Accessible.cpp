// What screen readers hear of a window of ours: the system's own accessible
// object for it, with the name and description its peer was given in place of
// the ones the system would guess (for a field, the text of the label before
// it). Made when a screen reader first asks: only then are the libraries for
// it loaded, which a program that nobody reads aloud need not wait for.

#include "Win32Peers.h"

#include <oleacc.h>

#include <new>

namespace vcl::win32 {

namespace {

// What is needed of oleacc.dll and oleaut32.dll, loaded when first asked for.
struct Libraries {
    // Typed by decltype from the SDK's declarations, so calls through the pointers keep the right
    // parameters and calling convention although the functions are looked up by name at run time.
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocStringLen) allocateString = nullptr;

    // Gives all three functions or nothing, so whoever gets a pointer back may call each of them
    // untested. AccessibleObject asks before it makes a NamedAccessible, which is why copied can
    // use the result without a check.
    static const Libraries* Get()
    {
        // The initialiser of a local static runs once, even when several threads arrive together.
        // A failed load is remembered too and not tried again, and the libraries are never freed,
        // since the pointers into them stay in use.
        static const Libraries loaded = [] {
            Libraries libraries;
            // The flag keeps the search to the system directory, so a library of the same name
            // beside the program is not taken.
            HMODULE accessibility = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
            HMODULE automation = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
            if (accessibility && automation) {
                // GetProcAddress returns a generic function pointer; the detour through void*
                // avoids GCC's warning about casts between unlike function types.
                libraries.createStandard = reinterpret_cast<decltype(&CreateStdAccessibleObject)>(
                    reinterpret_cast<void*>(GetProcAddress(accessibility, "CreateStdAccessibleObject")));
                libraries.resultFromObject = reinterpret_cast<decltype(&LresultFromObject)>(
                    reinterpret_cast<void*>(GetProcAddress(accessibility, "LresultFromObject")));
                libraries.allocateString = reinterpret_cast<decltype(&SysAllocStringLen)>(
                    reinterpret_cast<void*>(GetProcAddress(automation, "SysAllocStringLen")));
            }
            return libraries;
        }();
        // One missing library or export leaves a null among the three; the answer is then null,
        // and AccessibleObject returns 0.
        return loaded.createStandard && loaded.resultFromObject && loaded.allocateString ? &loaded : nullptr;
    }
};

// CHILDID_SELF, which is 0, stands for the object itself, other numbers for parts inside it. The
// type is tested first because lVal has a meaning only under VT_I4.
bool isSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Hands the caller a new BSTR, which the caller must free. The length is passed along, so a null
// character inside the text would not cut it short.
HRESULT copied(const std::wstring& text, BSTR* result)
{
    if (!result)
        return E_POINTER;
    *result = Libraries::Get()->allocateString(text.data(), static_cast<UINT>(text.size()));
    return *result ? S_OK : E_OUTOFMEMORY;
}

// Wraps the system's object and forwards to it whatever is not answered here. It lives by its
// reference count: Release deletes it at zero, and the private destructor keeps it from being put
// on the stack or deleted from outside.
class NamedAccessible final : public IAccessible {
public:
    NamedAccessible(IAccessible* standard, std::wstring name, std::wstring description)
        : standard_(standard)
        , name_(std::move(name))
        , description_(std::move(description))
    {
        // A reference of its own, given back in the destructor, so the creator may release its
        // reference while the wrapper lives on.
        standard_->AddRef();
    }

    // A copy would share standard_ without another AddRef, and the two destructors would release
    // it twice.
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    // IUnknown. Interfaces other than these are the standard object's own
    // (IEnumVARIANT for the children, IOleWindow for the window).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves for all
        // three. Passed on instead, these requests would return the standard object itself, and
        // the given name would be lost.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return standard_->QueryInterface(id, object);
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because references_ no longer exists once the object has
        // deleted itself.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: the standard object's type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* wrongArgument) override
    {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, wrongArgument);
    }

    // IAccessible: the name and the description ours, the rest the standard object's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // Ours only for the object itself and only when not empty. A peer with a description but
        // no name is wrapped as well, and its name then still comes from the standard object.
        return isSelf(child) && !name_.empty() ? copied(name_, name) : standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return isSelf(child) && !description_.empty() ? copied(description_, description)
                                                      : standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override
    {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    ~NamedAccessible() { standard_->Release(); }

    // Held by one counted reference from constructor to destructor, so the forwarding methods need
    // no test for null.
    IAccessible* standard_;
    std::wstring name_;
    std::wstring description_;
    // Starts at one, the reference of whoever called new; AccessibleObject gives that one up after
    // LresultFromObject.
    LONG references_ = 1;
};

} // namespace

// Returning 0 makes ChildPeer::Message pass WM_GETOBJECT on to the class's own procedure. Name and
// description are copied as they are at the request, so a later change shows in the next object
// made and not in one already handed out.
LRESULT AccessibleObject(HWND window, WPARAM flags)
{
    const WindowHolder* holder = HolderOf(window);
    // Tested before Libraries::Get, so a window with neither text causes no library to load.
    if (!holder || (holder->AccessibleName().empty() && holder->AccessibleDescription().empty()))
        return 0;
    const Libraries* libraries = Libraries::Get();
    if (!libraries)
        return 0;
    IAccessible* standard = nullptr;
    // Comes with one reference, which has to be released on each path from here on.
    if (FAILED(libraries->createStandard(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return 0;
    LRESULT result = 0;
    // Both Wide and new can throw. Catching here also lets control reach the release of standard
    // below.
    try {
        auto* named = new NamedAccessible(standard, Wide(holder->AccessibleName()), Wide(holder->AccessibleDescription()));
        // The flags are the message's wParam and go on unchanged, as LresultFromObject requires.
        result = libraries->resultFromObject(__uuidof(IAccessible), flags, named);
        named->Release(); // LresultFromObject holds it for the one who asked
    } catch (...) {
        result = 0; // out of memory: no exception through the window procedure
    }
    // Drops only this function's reference; a wrapper still in use keeps its own.
    standard->Release();
    // LresultFromObject reports failure as a negative error code, which must not go out as an
    // answer: 0 leaves the request to the window's class.
    return result > 0 ? result : 0;
}

} // namespace vcl::win32
