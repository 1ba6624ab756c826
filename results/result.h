#pragma once

// The outcome of one measurement and everything needed to turn it into numbers: the 8-bit result images, the
// display choices that govern every read-out (magnitude unit, reference direction, cutoffs), the glass
// constants and thickness, the magnitude limit, the wavelength, the field of view, the state of the last line
// scan and histogram, and the range table of the user palette last applied.
//
// Widget-free: the main window renders the views from it, reads out the pointer value, draws graphs and writes
// exports. Every operation runs on the GUI thread.

#include "results/resulttypes.h"
#include "results/userpalettefile.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QThread>

#include <array>
#include <cmath>
#include <vector>

class Result : public QThread
{
    Q_OBJECT

public:
    // π of the direction read-out (the unit conversions take their own, magnitudeunits.h).
    static constexpr double Pi = 3.141592653589793;

    Result();
    ~Result() override;

    // --- Images, stored and returned by ResultImageType.
    // Stores a deep copy (types 2, 3, 4, 5, 6, 8; any other type is ignored). The magnitude and direction
    // images also become their display images until the next ApplyCutoffs. Does not emit.
    void SetImage(const QImage &image, int type);
    // 2 and 4 give the display images, 3, 5 and 7 their images, any other type the intensity image.
    QImage GetImage(int type) const;
    // What a measurement file keeps: 2 and 4 give the magnitude and direction images as measured or read, before
    // the cutoffs; any other type as GetImage.
    QImage GetMeasuredImage(int type) const
    {
        return type == ImageMagnitude ? magnitudeImage : type == ImageDirection ? directionImage : GetImage(type);
    }

    // --- Setters; each one that changes the read-out emits signalDisplayResultImage(0).
    void SetUnit(int unit);              // MagnitudeUnit of every magnitude read-out
    void SetReferenceMode(int mode);     // ReferenceMode
    void SetIntensityCutoff(int cutoff); // at or below: too dark
    void SetMagnitudeCutoff(int cutoff); // at or below: no defined direction
    void SetLimitIndex(int index);       // does not emit: the graph records carry it
    void SetFileLimitIndex(int index);   // a measurement file's limit; does not emit either
    // The magnitude limit in the unit at that position of the Properties dialog's list; does not emit.
    void SetMagnitudeLimit(double limit, int unitPosition);
    void SetMeasureDateTime(const QDateTime &dt); // does not emit
    // The imaged field in mm; does not emit: the line scan and histogram are computed again by their owner.
    void SetFieldOfView(int widthMm, int heightMm);
    void SetThickness(double mm);
    void SetThicknessFromImage(bool on);
    void SetObjectType(int type);
    void SetGlassConstants(double extinction, double brewsterConstant);
    // The glass type at position `index` of the list: its constants and its object-type index; beyond the list
    // the constants of GlassTypeAt, without a refresh.
    void SelectGlassTypeIndex(int index, const QList<GlassType> &list);
    // The glass type SelectGlassTypeIndex takes for `index`: the entry, or for a position beyond the list one
    // without a name, of extinction 0.05 and Brewster constant 2.8.
    static GlassType GlassTypeAt(int index, const QList<GlassType> &list);
    void SetPolDirOffset(double radians); // does not emit; ApplyUserPalette classifies by it
    void SetWavelength(double nm);        // does not emit; notes the wavelength in the debug log
    // Applies a display-settings record (type SettingsRecordDisplay); anything else changes nothing.
    void ApplySettings(int type, const QByteArray &record);
    void Stop();

    // --- Unit conversion and read-out. Special values (ResultSpecialValue) stand in where a pixel has no value.
    // The value of magnitude index n in unit; (x, y) is the image pixel whose own thickness applies in the
    // per-pixel thickness mode, or -1, -1. A pixel without a thickness of its own (its reference overexposed or
    // without light) reads as that special value in the units that depend on the thickness only. Whether the value
    // is a measurement is told by how it came about, never by its size (stresses in PSI at thin glass pass 100000).
    Reading ConvertMagnitude(int n, int unit, int x, int y) const;
    // The reverse conversion of a measured value at the thickness in use, however large; the sign is dropped.
    // ValueUndetermined where the value has no index (a zero wavelength, a thickness without a value).
    int MagnitudeIndex(double value, int unit) const;
    // --- Direction read-out: the title, both line scans, the histogram bins, the user-palette classes, the colours
    // of the direction view and the exports all read a pixel's direction through these.
    // A measured direction `angle` in degrees (0 up, clockwise: a code 0 to 180 of the direction image, or a mean
    // of such codes) as read out in reference mode `mode` with the polariser direction at polDirRadians: counted
    // from the horizontal (counter-clockwise) in the horizontal modes, less the polariser direction, brought into
    // 0 <= r < 180. ValueUndetermined where that is no number.
    static double DirectionReadOut(double angle, int mode, double polDirRadians);
    // The whole degree (0 to 180) a direction read-out shows, rounded as the read-outs write it.
    static int WholeDegrees(double readOut);
    // The read-out of direction code n in a mode at the polariser direction in use; the codes above 180 read as
    // their special values.
    double ConvertDirection(int n, int mode) const;
    double ConvertDirection(int n) const { return ConvertDirection(n, referenceMode); }
    // The magnitude with the sign the reference mode gives it at the measured direction `direction` (a code 0 to
    // 180 or a mean of codes): in the signed modes it is negative where the direction as read out lies nearer
    // the perpendicular of the reference than the reference. A direction that is a code above 180 or below 0
    // gives the sign a code 253 gives. `value` is a measured value, however large: thin glass makes stresses of
    // any size.
    double SignedMagnitude(double value, double direction, int mode) const;
    double SignedMagnitude(double value, double direction) const
    {
        return SignedMagnitude(value, direction, referenceMode);
    }
    // The signed modes' magnitudes are negative where the direction reads this whole degree up to 89 more. The
    // boundaries stay where they were for directions without a polariser direction: 45 ... 134 from the vertical,
    // the same directions 46 ... 135 from the horizontal.
    static constexpr int FirstNegativeDegree(int mode) { return IsHorizontalReference(mode) ? 46 : 45; }
    // A magnitude of index n and value `value` with the sign the reference mode gives the measured direction
    // `direction`, a code of the direction image as measured or read (never of the display image, where the
    // magnitude cutoff hides directions). A magnitude of 0 needs no sign. Where the direction image lacks the pixel
    // (-1) the signed modes know no sign and the magnitude has no value (undetermined, not measured). `value` is a
    // measured value: a special value that stands in for one is no magnitude to sign.
    Reading MagnitudeWithSign(int n, double value, int direction, int mode) const;
    // Thickness from absorption (mode 1) or the intensity itself (mode 0).
    double ThicknessAt(int intensity, int reference, int mode) const;
    // The read-out of result image `type` at a point: display coordinates (0 to 959 across) when scale is true. It
    // says whether the value is a measurement or a special value that stands in for one.
    Reading GetValue(int type, int x, int y, int unit, int mode, int thicknessMode, bool scale) const;
    // The value alone at a point in display coordinates, in the unit, mode and thickness mode in use: for a caller
    // that only writes it, or reads an image other than the magnitude, whose values lie below the special values.
    double GetValue(int type, int x, int y) const
    {
        return GetValue(type, x, y, unit, referenceMode, thicknessMode, true).value;
    }
    // The read-out of what the views and graphs show at a point (display coordinates when scale is true, else an
    // image pixel): a pixel the cutoffs removed from the direction or magnitude image reads as the value its code
    // stands for, anything else as GetValue.
    Reading GetShownValue(int type, int x, int y, int unit, bool scale) const;
    // The shown value alone at a point in display coordinates in the unit in use (see GetValue).
    double GetShownValue(int type, int x, int y) const { return GetShownValue(type, x, y, unit, true).value; }
    // A pixel's magnitude index brought to the thickness in use (per-pixel thickness mode); a pixel thinner than
    // that thickness may need one beyond 180.
    int CorrectedMagnitudeIndex(int n, int x, int y) const;
    // Starts a pass of CorrectedMagnitudeIndex calls: the pass writes its debug note at most once.
    void BeginMagnitudeCorrectionPass() const { m_correctionNoted = false; }

    // --- Cutoffs and user-palette classification.
    // Rebuilds the display images: 253 no defined direction, 254 too dark, 255 overexposed. Does not emit.
    void ApplyCutoffs();
    // Reads the range table of the named palette and classifies every pixel into userClassImage by its direction
    // as read out (reference mode and polariser direction in use), its magnitude and its intensity. A magnitude
    // without a value (a special value, whatever its number) lies in no range. Does not emit.
    void ApplyUserPalette(const QString &name);
    // The UserPaletteData record of the table last read.
    QByteArray GetUserPaletteData() const;

    // --- Line scan, area histograms and their text export (resultgraphs.cpp).
    // Samples direction and signed magnitude along a line given in display coordinates, averaging a square
    // window of `width` image pixels; writes one GraphData record into each array, or empties both without a
    // measurement (no direction image).
    void ComputeLineScan(int x1, int y1, int x2, int y2, QByteArray &direction, QByteArray &magnitude, int width);
    // The image pixel the last line scan reads at sample `sample` (the centre of its window), the sample taken
    // within the scan.
    QPoint LineScanPixel(int sample) const;
    // Counts the pixels of a rectangle (top-left, bottom-right corner in display coordinates) per direction
    // degree and per magnitude index; writes one GraphData record into each array, or empties both without a
    // measurement (no direction image).
    void ComputeHistogram(int x1, int y1, int x2, int y2, QByteArray &direction, QByteArray &magnitude);
    // Writes the last line scan (kind 0, ".ldt") or histogram (kind 10, ".hdt") as text; any other kind
    // writes an empty file. False when the file could not be written, with the reason in *error.
    bool WriteExportFile(int kind, const QString &fileName, QString *error = nullptr) const;

    // --- Read access to the state the main window and the tests look at.
    int GetUnit() const { return unit; }
    int GetReferenceMode() const { return referenceMode; }
    int GetIntensityCutoff() const { return intensityCutoff; }
    int GetMagnitudeCutoff() const { return magnitudeCutoff; }
    // The magnitude limit as a magnitude index: the index set last (a file's, the histogram marker's), or the
    // first index whose values reach the limit of the settings at the thickness in use.
    int GetLimitIndex() const;
    // The magnitude limit in the read-out unit: the limit of the settings, or the value of the index set last; not
    // a number where the unit has no value for it (a stress at a thickness below 0.1 mm).
    double GetLimitValue() const;
    // The first magnitude index whose value is at or above `value` (in `fromUnit`) at the thickness in use.
    int LimitIndexOf(double value, int fromUnit) const;
    QDateTime GetMeasureDateTime() const { return measureDateTime; }
    int GetFieldOfViewWidth() const { return fieldOfViewWidth; }
    int GetFieldOfViewHeight() const { return fieldOfViewHeight; }
    double GetThickness() const { return thickness; } // in use, mm
    double GetBrewsterConstant() const { return brewsterConstant; }
    double GetWavelength() const { return wavelength; }
    double GetArea() const { return area; } // mm², of the last histogram rectangle
    int GetObjectType() const { return objectType; }
    bool GetThicknessFromImage() const { return thicknessFromImage; }
    int GetThicknessMode() const { return thicknessMode; }
    double GetNominalThickness() const { return nominalThickness; }
    double GetExtinction() const { return extinction; }
    double GetMagnitudeLimit() const { return magnitudeLimit; }
    int GetMagnitudeLimitUnit() const { return magnitudeLimitUnit; }
    double GetPolDirOffset() const { return polDirOffset; }
    const UserPaletteFile::Ranges &GetUserTable() const { return userTable; }
    int GetUserPaletteUnit() const { return userPaletteUnit; }
    bool IsStopRequested() const { return stopRequested; }

public slots:
    void slotMagnitudeLimitChanged(double magnitude_limit);

signals:
    void signalImageReady(int screen, QPixmap image);
    void signalMessage(int messagetype, QString message);
    void signalDisplayResultImage(int);

protected:
    bool event(QEvent *e) override;
    void run() override;

private:
    // Step 1 of ConvertMagnitude: whether (x, y) brings its own thickness.
    bool UsesPixelThickness(int x, int y) const;
    // The absorption thickness of an image pixel, or undetermined when a needed image lacks the pixel.
    double PixelThickness(int x, int y) const;
    // The image pixel under a point in display coordinates (0 to 959 across); -1 where it does not fit an int. The
    // unit after a last column or row that has no unit of its own (a picture wider than 960) reads that column or row.
    QPoint ImagePixel(int x, int y) const;
    // GetValue of every image but the magnitude.
    Reading ValueAt(int type, int x, int y, int unit, int mode, int thicknessMode, bool scale) const;
    // The value of an image pixel of the direction, its error, the intensity or the user classes: below the special
    // values where it is one.
    double NonMagnitudeAt(int type, int x, int y, int mode, int thicknessMode) const;
    // ConvertMagnitude once the thickness is known.
    Reading MagnitudeWithThickness(int n, int unit, double d, bool pixelThickness) const;
    // MagnitudeIndex, measured where the value has an index.
    Reading IndexAtThickness(double value, int unit) const;
    // Writes the debug note of a pass of CorrectedMagnitudeIndex, once a pass.
    void NoteMagnitudeCorrection() const;
    // CorrectedMagnitudeIndex of a magnitude index at thickness d (a pixel's own where pixelThickness is true),
    // measured where its value is a measured one with an index; a special value comes back as itself.
    Reading CorrectedMagnitude(int n, double d, bool pixelThickness) const;
    void ClassifyPixels();
    // Notes the sign of a magnitude at each direction code in the reference mode at the polariser direction.
    void NoteSigns();

    // What the last line scan reads at one sample: the means of the window around its pixel, as its graphs show
    // them, and the ".ldt" writes them.
    struct LineSample {
        QPoint pixel; // the centre of the window
        // The read-out of the window's mean direction, not rounded; ValueUndetermined where no pixel of the window
        // has a direction.
        double direction = ValueUndetermined;
        // The window's mean magnitude index, -1 where no pixel of the window has a magnitude, and the sign it takes.
        int magnitudeIndex = -1;
        bool negative = false;
    };
    // The samples of the last line scan, from the images and display settings in use.
    std::vector<LineSample> LineSamples() const;
    // A sample's magnitude in a unit, with its sign where it is measured.
    Reading LineSampleMagnitude(const LineSample &sample, int toUnit) const;

    // Graph-data export texts (resultgraphs.cpp).
    QString ExportHeader() const;
    QString LineScanExportText() const;
    QString HistogramExportText() const;

    QImage magnitudeImage;
    QImage magnitudeDisplayImage;
    QImage magnitudeErrorImage;
    QImage directionImage;
    QImage directionDisplayImage;
    QImage directionErrorImage;
    QImage intensityImage;
    QImage userClassImage;
    QImage referenceIntensityImage;

    int unit = UnitStressMPa; // MagnitudeUnit of every magnitude read-out
    int referenceMode = RefVerticalPlusHorizontalMinus;
    int intensityCutoff = 5; // at or below: too dark
    int magnitudeCutoff = 5; // at or below: no defined direction
    int limitIndex = 255;    // the magnitude limit as a magnitude index, unless it comes from the settings
    bool limitFromSettings = false;
    QDateTime measureDateTime;
    int fieldOfViewWidth = 35;  // mm
    int fieldOfViewHeight = 28; // mm
    double thickness = 2.0;     // mm, in use
    double brewsterConstant = 2.8;
    double wavelength = 0.0; // nm, from the settings, or the measurement file last loaded
    double area = 0.0;       // mm², of the last histogram rectangle
    int objectType = 0;
    bool thicknessFromImage = false;
    int thicknessMode = 0;         // 0 one thickness, 1 thickness per pixel from the intensity
    double nominalThickness = 0.0; // the last thickness given to SetThickness
    double extinction = 0.05;      // per mm
    double magnitudeLimit = 0.0;
    int magnitudeLimitUnit = UnitStressMPa;
    double polDirOffset = 0.0;                            // radians
    std::array<bool, PixelMaxValue + 1> negativeAtCode{}; // per direction code, in referenceMode at polDirOffset

    // State of the last line scan and histogram.
    QLine line; // image pixels
    int lineLength = 0;
    double lineAngle = 0.0;
    int lineHalf = 0;          // the averaging window reaches this many pixels to each side
    QRect rect;                // left, top, right, bottom in image pixels: 0, 0, -1, -1 at first
    double areaPerPixel = 0.0; // mm²
    std::array<int, 181> directionHistogram{};
    int directionUndetermined = 0;
    std::array<int, 361> magnitudeHistogram{};
    int magnitudeUndetermined = 0;

    UserPaletteFile::Ranges userTable{};
    int userPaletteUnit = UnitStressMPa;
    bool stopRequested = false;
    mutable bool m_correctionNoted = false;
};

// The read-out of a direction is worked out for every line-scan sample: kept inline.
inline double Result::DirectionReadOut(double angle, int mode, double polDirRadians)
{
    const double fromReference = IsHorizontalReference(mode) ? 90 - angle : angle;
    double r = fromReference - polDirRadians * (180 / Pi);
    if (!std::isfinite(r))
        return ValueUndetermined;
    // One half turn either way is exact and is what the remainder would give; the line scan folds every sample.
    if (r < 0 && r > -180)
        r += 180;
    else if (r >= 180 && r < 360)
        r -= 180;
    else if (r < 0 || r >= 180)
        r = std::fmod(r, 180.0) + (r < 0 ? 180 : 0);
    // A tiny negative remainder comes back as 180 itself, which is 0.
    return r < 180 ? r : 0.0;
}

inline int Result::WholeDegrees(double readOut)
{
    // As numberformat writes it with no decimals: to the nearest, halves up (a read-out is never negative). The
    // fraction is exact below 2^52.
    const int whole = int(readOut);
    return readOut - whole >= 0.5 ? whole + 1 : whole;
}
