#pragma once

struct HICON__;

namespace Wexel::Graphics {
struct CSharedGDIHandle;
}

namespace Wexel::GUI {

// A native cursor shared by reference between widgets: clones hold the same handle, which the last
// of them destroys when it owns it.
class ICursor {
public:
    virtual HICON__ *GetHandle() const = 0;
    virtual HICON__ *GetHandle() = 0;
    virtual ICursor *Clone() const = 0;
    virtual ICursor *Clone() = 0;
    virtual ~ICursor() = default;
};

class CCursor : public virtual ICursor {
public:
    // owns: the cursor was loaded for this process alone (from a file) and is destroyed with the last
    // clone; system cursors are shared and never destroyed.
    explicit CCursor(HICON__ *cursor, bool owns = true);
    CCursor(const CCursor &) = delete;
    CCursor &operator=(const CCursor &) = delete;
    ~CCursor() override;

    HICON__ *GetHandle() const override;
    HICON__ *GetHandle() override;
    CCursor *Clone() const override;
    CCursor *Clone() override;
    // Lets go of the current cursor and holds this one, owned.
    virtual void SetHandle(HICON__ *cursor);

    // The clones alive that hold this cursor's handle.
    int GetShareCount() const;

protected:
    explicit CCursor(Graphics::CSharedGDIHandle *record);
    static void Release(Graphics::CSharedGDIHandle *record);

    Graphics::CSharedGDIHandle *m_record;
};

// A cursor whose handle can be taken back out, so that no release ever touches it.
class CCursorAdapter : public CCursor {
public:
    explicit CCursorAdapter(HICON__ *cursor) : CCursor(cursor) {}
    virtual HICON__ *Detach();
};

// A cursor file (".cur", ".ani") loaded by the system, not cached; null for a null name or a file that
// fails to load. Owned by the caller.
CCursor *CreateCursorFromFile(const char *fileName);

} // namespace Wexel::GUI
