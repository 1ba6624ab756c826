#pragma once

// The program's persistent configuration in the INI file (domain "Korvex", product "Vindalo", top group
// "vindalo"), in the layout Qt's settings class gives it. Every key is read with its default at construction; a
// key the file lacks is written with it, so the file holds every key after the first start (one it holds stays);
// each setter writes its key at once, or at the end of the Batch it is called in. A write puts the keys this copy
// changed into the file as it is on disk (another copy of the program may have written it meanwhile) and replaces
// the file whole by a complete new one beside it, nothing else on the way: a write that fails keeps the earlier
// file and the values not written in memory, tried again with the next write; WriteError() tells why, for the
// window to report. A file that is there but cannot be read is never replaced by one made of defaults, nor is
// anything but a regular file (or a link to one) read or replaced. A write waits a few seconds at most for another
// copy's write (the lock file beside the settings file), then fails and is told.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class Settings
{
public:
    Settings();

    // The setters called while a batch lives write at its end, as one write: their keys reach the file together or
    // not at all. Batches may nest; the outermost one writes.
    class Batch
    {
    public:
        explicit Batch(Settings &store);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        Settings &store;
    };

    static int GetVersionMajor() { return 1; }
    static int GetVersionMinor() { return 5; }
    static int GetVersionBuild() { return 13; }

    int GetDisplayMode() const { return displayMode; }
    void SetDisplayMode(int value);
    int GetReferenceMode() const { return referenceMode; }
    void SetReferenceMode(int value);
    int GetObjectType() const { return objectType; }
    void SetObjectType(int value);
    int GetIntensityCutoff() const { return intensityCutoff; }
    void SetIntensityCutoff(int value);
    int GetMagnitudeCutoff() const { return magnitudeCutoff; }
    void SetMagnitudeCutoff(int value);
    double GetThickness() const { return thickness; }
    void SetThickness(double value);
    bool GetThicknessFromImage() const { return thicknessFromImage; }
    void SetThicknessFromImage(bool value);
    double GetMagnitudeLimit() const { return magnitudeLimit; }
    void SetMagnitudeLimit(double value);
    int GetMagnitudeLimitUnit() const { return magnitudeLimitUnit; }
    void SetMagnitudeLimitUnit(int value);
    int GetDirectionPalette() const { return directionPalette; }
    void SetDirectionPalette(int value);
    int GetMagnitudePalette() const { return magnitudePalette; }
    void SetMagnitudePalette(int value);
    int GetIntensityPalette() const { return intensityPalette; }
    void SetIntensityPalette(int value);
    QString GetUserPalette() const { return userPalette; }
    void SetUserPalette(const QString &value);
    bool GetKeepROI() const { return keepROI; }
    void SetKeepROI(bool value);
    bool GetKeepROIMeasurement() const { return keepROIMeasurement; }
    void SetKeepROIMeasurement(bool value);
    bool GetKeepROINewMeasurement() const { return keepROINewMeasurement; }
    void SetKeepROINewMeasurement(bool value);
    // Device ids are single characters: the INI file holds the number, the field '0' + number. A stored number
    // other than 0 to 9 reads as the default id.
    char GetAnalizatorId() const { return analizator; }
    void SetAnalizatorId(char value);
    char GetPolarizatorId() const { return polarizator; }
    void SetPolarizatorId(char value);
    bool GetInch() const { return inch; }
    void SetInch(bool value);
    // The wavelength in nm; one that is not finite and positive, stored or set, becomes 625.
    double GetLambda() const { return lambda; }
    void SetLambda(double value);
    QString GetLogPath() const { return logPath; }
    void SetLogPath(const QString &value);
    QString GetPdfReaderPath() const { return pdfReaderPath; }
    void SetPdfReaderPath(const QString &value);
    // The calibration factors change only by editing the INI file.
    double GetCal1() const { return cal1; }
    double GetCal2() const { return cal2; }
    double GetCal3() const { return cal3; }

    // The crash log that was saved or declined but could not be removed, as crashlog::identity() gave it; it is not
    // offered again while it stays as it was.
    QString GetKeptCrashLog() const { return keptCrashLog; }
    void SetKeptCrashLog(const QString &value);

    // Recently opened measurement files, oldest first, at most 10: the first ten the file lists at start, then as
    // the writes leave the list. A file added goes into the list as the file holds it when it is written (another
    // copy of the program may have added files meanwhile), and the written list is the one kept here. Adding a file
    // that both this list and the file's list hold writes nothing. False when the list did not reach the file
    // (WriteError() tells why, for the window to report); the file stays listed here all the same.
    QStringList GetRecentFiles() const { return recentFiles; }
    bool AddRecentFile(const QString &file);

    // Why the latest write (the start-up write-back or a setter) did not reach the file, or why the file could not
    // be read at start, in the system's words; empty when it did. What did not reach the file is lost at the end of
    // the run unless a later write succeeds.
    QString WriteError() const { return writeError; }
    // Why the settings file, there at start, could not be read then, in the system's words; empty when it was read
    // or was not there. After such a start every value is its default, whatever the file holds.
    QString ReadError() const { return readError; }
    // Where the settings file is kept: where Qt's settings class kept it for this user when the store was built.
    QString FileName() const;

private:
    void writeKey(const char *group, const char *key, const QVariant &value);
    // Writes every value the file does not hold yet and notes whether it reached the file; in a batch, waits for
    // its end. False when the write failed.
    bool writePending();

    QString file;
    int batchDepth = 0;

    int displayMode = 0;
    int referenceMode = 0;
    int objectType = 0;
    int intensityCutoff = 10;
    int magnitudeCutoff = 10;
    double thickness = 3.5;
    bool thicknessFromImage = false;
    double magnitudeLimit = 20;
    int magnitudeLimitUnit = 0;
    int directionPalette = 0;
    int magnitudePalette = 0;
    int intensityPalette = 0;
    QString userPalette;
    bool keepROI = false;
    bool keepROIMeasurement = true;
    bool keepROINewMeasurement = true;
    char analizator = '1';
    char polarizator = '0';
    bool inch = false;
    double lambda = 625;
    QString logPath;
    QString pdfReaderPath;
    double cal1 = 1.38;
    double cal2 = 0;
    double cal3 = 0;
    QString keptCrashLog;
    QStringList recentFiles;
    // Recent files added since the list was last written, oldest first.
    QStringList recentAdded;
    // Values ("group/key" below the top group) not yet in the file.
    QMap<QString, QVariant> pending;
    // The keys the start writes with their defaults, the file lacking them, that no setter has set since.
    QSet<QString> startDefaults;
    QString writeError;
    QString readError;
};

// The process-wide settings store, built on first use (main touches it first).
Settings &settings();

// Mount point of a removable medium, from the first line of "/media/.hal-mtab". Not used by the program.
QString RemovableMediaPath();
