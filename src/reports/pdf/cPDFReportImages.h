#pragma once
// External objects: images drawn on the pages, declared once as resources of the page tree.

#include "reports/pdf/cPDFReportObjects.h"

// A picture, rows from the top and pixels from the left: palette indices of a monochrome picture, 0xRRGGBB
// colours of any other.
struct TPDFBitmap {
    qint32 Width = 0;
    qint32 Height = 0;
    bool Monochrome = false;
    std::vector<quint32> Pixels;

    quint32 Pixel(qint32 x, qint32 y) const { return Pixels.at(static_cast<std::size_t>(y) * Width + x); }
};

class TPDFBaseXObject : public TBasePDFObject {
public:
    // Registers itself and takes its resource name from its kind and number ("Img5"); a kind outside the
    // three raises "Unknown XObject type". The report's XObjects list owns it once added.
    TPDFBaseXObject(TBasePDFReport& report, TPDFXObjectKind kind);

    TPDFXObjectKind Kind() const { return m_kind; }
    QByteArray ResName() const { return m_resName; }

    void SaveToStream(QIODevice& stream) override;

private:
    TPDFXObjectKind m_kind;
    QByteArray m_resName;
};

// An image drawn one point per pixel: one bit per pixel in device grey for a monochrome bitmap, else eight
// bits per colour in device RGB.
class TPDFImageObject : public TPDFBaseXObject {
public:
    explicit TPDFImageObject(TBasePDFReport& report) : TPDFBaseXObject(report, xokImage) {}

    const TPDFBitmap& Bitmap() const { return m_bitmap; }
    // Takes the picture and its size in pixels.
    void SetBitmap(TPDFBitmap bitmap);
    qint32 PixWidth = 0;
    qint32 PixHeight = 0;

    // Draws the image with its lower left corner at (x, y) inside a saved graphics state.
    void PaintToPage(TPDFPageObject& page, qint32 x, qint32 y) const;

    // The samples: monochrome rows packed eight pixels a byte, the first in the high bit, a bit set for a
    // palette index other than 0 and each row filled to a whole byte; otherwise red, green and blue bytes.
    QByteArray Samples() const;

protected:
    QByteArray SaveObjectData() const override;

private:
    TPDFBitmap m_bitmap;
};

// The report's external objects in order of creation.
class TPDFXObjects {
public:
    // Takes the object, already numbered and named, and returns it.
    template <class T>
    T& RegisterObj(std::unique_ptr<T> object)
    {
        T& added = *object;
        m_items.push_back(std::move(object));
        return added;
    }
    // Creates an external object of type T for the report and keeps it.
    template <class T>
    T& Create(TBasePDFReport& report)
    {
        return RegisterObj(std::make_unique<T>(report));
    }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const TPDFBaseXObject& GetItem(int index) const { return *m_items.at(index); }
    // "<< /Img5 5 0 R >>".
    QByteArray AsPDFStream() const;
    void SaveToStream(QIODevice& stream);

private:
    std::vector<std::unique_ptr<TPDFBaseXObject>> m_items;
};
