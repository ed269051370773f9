// Fonts: making Tahoma available and turning a LOGFONT into a Qt font with
// Windows cell metrics.
#include "gdi_impl.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr const char* kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};
// Fonts that carry Chinese glyphs, in order of preference; the first one
// installed goes behind every face so text mixing scripts stays in one style.
constexpr const char* kCjkFamilies[] = {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Zen Hei", "Droid Sans Fallback"};

// Glyphs much larger than this only cost memory; nothing draws them.
constexpr int kMaxEmPixels = 4096;

QString& cjkFamily()
{
    static QString family;
    return family;
}

QString sansFamily() { return QStringLiteral("Sans Serif"); }

int readU16(const QByteArray& table, int offset)
{
    if (table.size() < offset + 2)
        return -1;
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(table.constData()) + offset);
}

// Ascent and descent per em as Windows measures a cell: the OS/2 table's
// usWinAscent and usWinDescent. Falls back to Qt's metrics when the font has
// no such table.
struct CellRatios {
    double ascent = 0.8;
    double descent = 0.2;
};

CellRatios cellRatios(const QFont& font)
{
    static std::map<QString, CellRatios> cache;
    const QString key = font.families().join(',') + QString::number(font.weight()) + (font.italic() ? "i" : "");
    if (auto it = cache.find(key); it != cache.end())
        return it->second;

    constexpr int probePixels = 1024;
    QFont probe(font);
    probe.setPixelSize(probePixels);
    CellRatios r;
    const QRawFont raw = QRawFont::fromFont(probe);
    const int unitsPerEm = readU16(raw.fontTable("head"), 18);
    const QByteArray os2 = raw.fontTable("OS/2");
    const int winAscent = readU16(os2, 74);
    const int winDescent = readU16(os2, 76);
    if (unitsPerEm > 0 && winAscent >= 0 && winDescent >= 0 && winAscent + winDescent > 0) {
        r.ascent = double(winAscent) / unitsPerEm;
        r.descent = double(winDescent) / unitsPerEm;
    } else {
        const QFontMetricsF m(probe);
        if (m.ascent() + m.descent() > 0) {
            r.ascent = m.ascent() / probePixels;
            r.descent = m.descent() / probePixels;
        }
    }
    cache[key] = r;
    return r;
}

QFont::StyleHint styleHintOf(BYTE pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN: return QFont::Serif;
    case FF_SWISS: return QFont::SansSerif;
    case FF_MODERN: return QFont::TypeWriter;
    case FF_SCRIPT: return QFont::Cursive;
    case FF_DECORATIVE: return QFont::Decorative;
    default: return QFont::AnyStyle;
    }
}

QFont qtFontOf(const LOGFONT& lf)
{
    QString face = QString::fromUtf8(lf.lfFaceName);
    if (face.isEmpty())
        face = sansFamily();
    QStringList families{face};
    if (!cjkFamily().isEmpty() && cjkFamily() != face)
        families << cjkFamily();

    QFont f;
    f.setFamilies(families);
    f.setStyleHint(styleHintOf(lf.lfPitchAndFamily),
                   QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setFixedPitch((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH);
    f.setWeight(lf.lfWeight <= 0 ? QFont::Normal : QFont::Weight(std::clamp<int>(lf.lfWeight, 1, 1000)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false); // GDI's TextOut does not kern
    return f;
}

int roundToInt(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

bool AfxEnsureFonts()
{
    static bool done = false;
    if (done)
        return true;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    for (const char* path : kTahomaFiles)
        if (QFile::exists(QString::fromUtf8(path)))
            QFontDatabase::addApplicationFont(QString::fromUtf8(path));
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("Tahoma")))
        QFont::insertSubstitution(QStringLiteral("Tahoma"), sansFamily());
    for (const char* cjk : kCjkFamilies) {
        if (families.contains(QString::fromUtf8(cjk))) {
            cjkFamily() = QString::fromUtf8(cjk);
            break;
        }
    }
    done = true;
    return true;
}

RealizedFont realizeFont(const LOGFONT& lf, int deviceHeight, int deviceDpiY)
{
    AfxEnsureFonts();
    RealizedFont rf;
    rf.font = qtFontOf(lf);
    const CellRatios ratio = cellRatios(rf.font);
    const double cellPerEm = ratio.ascent + ratio.descent;

    if (lf.lfHeight > 0) {
        // Cell height given: the em follows from the font's proportions.
        const int cell = std::clamp(deviceHeight, 1, kMaxEmPixels);
        rf.em = std::clamp(roundToInt(cell / cellPerEm), 1, kMaxEmPixels);
        rf.ascent = roundToInt(cell * ratio.ascent / cellPerEm);
        rf.descent = cell - rf.ascent;
    } else {
        // Em height given; 0 asks for about 9 points on the device.
        const int em = lf.lfHeight == 0 ? roundToInt(9.0 * std::max(deviceDpiY, 1) / 72.0) : deviceHeight;
        rf.em = std::clamp(em, 1, kMaxEmPixels);
        rf.ascent = roundToInt(rf.em * ratio.ascent);
        rf.descent = roundToInt(rf.em * ratio.descent);
    }
    rf.font.setPixelSize(rf.em);
    const QFontMetricsF metrics(rf.font);
    rf.averageWidth = metrics.averageCharWidth();
    rf.maxWidth = metrics.maxWidth();
    rf.key = rf.font.key();
    return rf;
}

double textAdvance(const RealizedFont& font, const QString& text)
{
    constexpr qsizetype kMaxRemembered = 4096; // then forgotten all at once
    thread_local QHash<QString, double> advances;
    const QString key = font.key + QChar(0) + text;
    if (const auto known = advances.constFind(key); known != advances.cend())
        return *known;
    if (advances.size() >= kMaxRemembered)
        advances.clear();
    const double advance = QFontMetricsF(font.font).horizontalAdvance(text);
    advances.insert(key, advance);
    return advance;
}
