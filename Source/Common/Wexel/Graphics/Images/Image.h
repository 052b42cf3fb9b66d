#pragma once

struct HBITMAP__;

namespace Wexel::Core {
struct C2DSize;
}

namespace Wexel::Graphics {

struct CSharedGDIHandle;

// A read-only view of a GDI bitmap (what image lists of native controls take), sharing the bitmap's
// record: the bitmap may go while its images live on.
class IImage {
public:
    virtual HBITMAP__ *GetHandle() = 0;
    virtual HBITMAP__ *GetHandle() const = 0;
    virtual Core::C2DSize &GetSize(Core::C2DSize &size) const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual ~IImage() = default;
};

class ISharedImage : public virtual IImage {
public:
    // A new image holding the same GDI bitmap, owned by the caller.
    virtual ISharedImage *Share() = 0;
    virtual ISharedImage *Share() const = 0;
    virtual int GetShareCount() const = 0;
};

class CImage : public virtual IImage {
public:
    // Holds a fresh handle in a record of its own.
    explicit CImage(HBITMAP__ *bitmap);
    // One more holder of the record's bitmap.
    explicit CImage(CSharedGDIHandle &record);
    CImage(const CImage &) = delete;
    CImage &operator=(const CImage &) = delete;
    ~CImage() override;

    HBITMAP__ *GetHandle() override;
    HBITMAP__ *GetHandle() const override;
    Core::C2DSize &GetSize(Core::C2DSize &size) const override;
    int GetBitsPerPixel() const override;

protected:
    CSharedGDIHandle *m_record;
};

class CSharedImage : public CImage, public virtual ISharedImage {
public:
    explicit CSharedImage(HBITMAP__ *bitmap) : CImage(bitmap) {}
    explicit CSharedImage(CSharedGDIHandle &record) : CImage(record) {}

    ISharedImage *Share() override;
    ISharedImage *Share() const override;
    int GetShareCount() const override;
};

} // namespace Wexel::Graphics
