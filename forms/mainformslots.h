#pragma once

// The interface of the two main forms, landscape and portrait: the same virtual functions and the same slots in the
// same order, with the same default bodies. Each form declares them as its own, so they stand in its own
// meta-object under its own class name; a common base class would make them the base's slots.
//
// Save(kind) and Load(kind) take the measurement file kind: 1 all (.kvx), 2 result images (.pdt), 3 region and
// display settings (.roi). ExportData(type) takes the result image to export: 4 direction, 5 magnitude, 6 combined
// palette image, 7 intensity. PullingPressingSelect(type) reports the tensile/compressive choice, 0 tensile and
// 1 compressive; it is not a slot. The window derived from a form overrides these and the slots.
//
// languageChange() sets every text, tooltip, accelerator and list; the combo boxes are emptied first, so each run
// leaves exactly the listed items with item 0 current. A change of the application's language runs it again.
//
// moc expands the macro where a form uses it, hence Q_SLOTS rather than slots.
#define VINDALO_MAIN_FORM_INTERFACE                                                                                    \
public:                                                                                                                \
    virtual void Save(int kind);                                                                                       \
    virtual void Load(int kind);                                                                                       \
    virtual void ExportData(int type);                                                                                 \
    virtual void ExportGraphs(int);                                                                                    \
                                                                                                                       \
public Q_SLOTS:                                                                                                        \
    virtual void slotStart();                                                                                          \
    virtual void slotStartCalibration();                                                                               \
    virtual void slotStartMeasurement();                                                                               \
    virtual void slotResult1Changed(int);                                                                              \
    virtual void slotResult2Changed(int);                                                                              \
    virtual void slotResult3Changed(int);                                                                              \
    virtual void slotResult4Changed(const QString &);                                                                  \
    virtual void slotStartMeasurementHQ();                                                                             \
    virtual void slotStartMeasurementFast();                                                                           \
    virtual void slotSaveAll();                                                                                        \
    virtual void slotLoadAll();                                                                                        \
    virtual void slotSaveData();                                                                                       \
    virtual void slotSaveRoi();                                                                                        \
    virtual void slotLoadData();                                                                                       \
    virtual void slotLoadRoi();                                                                                        \
    virtual void slotExportAll();                                                                                      \
    virtual void slotExportData();                                                                                     \
    virtual void slotExportGraphs();                                                                                   \
    virtual void slotExportInt();                                                                                      \
    virtual void slotExportDir();                                                                                      \
    virtual void slotExportMag();                                                                                      \
    virtual void slotExportCPI();                                                                                      \
    virtual void slotExportScreen();                                                                                   \
    virtual void slotDisplayMode(int);                                                                                 \
    virtual void slotReferenceMode(int);                                                                               \
    virtual void slotIntensityCutoff(int);                                                                             \
    virtual void slotMagnitudeCutoff(int);                                                                             \
    virtual void slotTickness(int);                                                                                    \
    virtual void slotTicknessFromImage();                                                                              \
    virtual void slotObjectType(int);                                                                                  \
    virtual void slotLiveImage();                                                                                      \
    virtual void slotNewBaseImages();                                                                                  \
    virtual void slotPulling(bool on);                                                                                 \
    virtual void slotPressing(bool on);                                                                                \
    virtual void button_zoom_original_clicked();                                                                       \
    virtual void button_zoom_in_clicked();                                                                             \
    virtual void button_zoom_out_clicked();                                                                            \
    virtual void button_grid_clicked();                                                                                \
    virtual void palette1Button_clicked();                                                                             \
    virtual void palette2Button_clicked();                                                                             \
    virtual void palette4Button_clicked();                                                                             \
    virtual void pushButton31palette3Button_clicked();                                                                 \
    virtual void palette3Button_clicked();                                                                             \
    virtual void slotExportLinescanMagnitude();                                                                        \
    virtual void export_histogram_magnitude_clicked();                                                                 \
    virtual void slotExportHistogramMagnitude();                                                                       \
    virtual void slotExportLinescanDirection();                                                                        \
    virtual void slotExportHistogramDirection();                                                                       \
    virtual void slotExportGraphImages();                                                                              \
    virtual void slotExportCombinedPalette();                                                                          \
    virtual void slotExportDirPalette();                                                                               \
    virtual void slotExportMagPalette();                                                                               \
    virtual void slotBrowseList();                                                                                     \
    virtual void slotLineWidth(int);                                                                                   \
    virtual void slotPanToggled(bool);                                                                                 \
    virtual void slotNewGlassType();                                                                                   \
    virtual void slotDeleteGlassType();                                                                                \
    virtual void signalObjectiveZoomChanged();                                                                         \
    virtual void slotClipboardDirPaletteClicked();                                                                     \
    virtual void slotClipboardDir();                                                                                   \
    virtual void slotClipboardCPI();                                                                                   \
    virtual void slotClipboardMag();                                                                                   \
    virtual void slotClipboardInt();                                                                                   \
    virtual void slotClipboardLinescanMagnitude();                                                                     \
    virtual void slotClipboardLinescanDirection();                                                                     \
    virtual void slotClipboardHistogramMagnitude();                                                                    \
    virtual void slotClipboardHistogramDirection();                                                                    \
                                                                                                                       \
protected Q_SLOTS:                                                                                                     \
    virtual void languageChange();                                                                                     \
                                                                                                                       \
public:                                                                                                                \
    virtual void PullingPressingSelect(int type);                                                                      \
                                                                                                                       \
protected:                                                                                                             \
    void changeEvent(QEvent *event) override;

// The default bodies, in the form's source file. The file and export clicks forward to the virtual functions; the
// tensile/compressive pair stays exclusive: switching one on switches the other off, whose toggled(false) returns at
// once, so every choice reports exactly once. The other slots belong to the window derived from the form.
#define VINDALO_MAIN_FORM_DEFAULTS(Form)                                                                               \
    void Form::Save(int) {}                                                                                            \
    void Form::Load(int) {}                                                                                            \
    void Form::ExportData(int) {}                                                                                      \
    void Form::ExportGraphs(int) {}                                                                                    \
    void Form::PullingPressingSelect(int) {}                                                                           \
                                                                                                                       \
    void Form::changeEvent(QEvent *event)                                                                              \
    {                                                                                                                  \
        if (event->type() == QEvent::LanguageChange)                                                                   \
            languageChange();                                                                                          \
        QMainWindow::changeEvent(event);                                                                               \
    }                                                                                                                  \
                                                                                                                       \
    void Form::slotPulling(bool on)                                                                                    \
    {                                                                                                                  \
        if (!on)                                                                                                       \
            return;                                                                                                    \
        _pulling->setChecked(true);                                                                                    \
        _pressing->setChecked(false);                                                                                  \
        PullingPressingSelect(0);                                                                                      \
    }                                                                                                                  \
    void Form::slotPressing(bool on)                                                                                   \
    {                                                                                                                  \
        if (!on)                                                                                                       \
            return;                                                                                                    \
        _pulling->setChecked(false);                                                                                   \
        _pressing->setChecked(true);                                                                                   \
        PullingPressingSelect(1);                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
    void Form::slotSaveAll()                                                                                           \
    {                                                                                                                  \
        Save(1);                                                                                                       \
    }                                                                                                                  \
    void Form::slotLoadAll()                                                                                           \
    {                                                                                                                  \
        Load(1);                                                                                                       \
    }                                                                                                                  \
    void Form::slotSaveData()                                                                                          \
    {                                                                                                                  \
        Save(2);                                                                                                       \
    }                                                                                                                  \
    void Form::slotSaveRoi()                                                                                           \
    {                                                                                                                  \
        Save(3);                                                                                                       \
    }                                                                                                                  \
    void Form::slotLoadData()                                                                                          \
    {                                                                                                                  \
        Load(2);                                                                                                       \
    }                                                                                                                  \
    void Form::slotLoadRoi()                                                                                           \
    {                                                                                                                  \
        Load(3);                                                                                                       \
    }                                                                                                                  \
    void Form::slotExportGraphs()                                                                                      \
    {                                                                                                                  \
        ExportGraphs(1);                                                                                               \
    }                                                                                                                  \
    void Form::slotExportInt()                                                                                         \
    {                                                                                                                  \
        ExportData(7);                                                                                                 \
    }                                                                                                                  \
    void Form::slotExportDir()                                                                                         \
    {                                                                                                                  \
        ExportData(4);                                                                                                 \
    }                                                                                                                  \
    void Form::slotExportMag()                                                                                         \
    {                                                                                                                  \
        ExportData(5);                                                                                                 \
    }                                                                                                                  \
    void Form::slotExportCPI()                                                                                         \
    {                                                                                                                  \
        ExportData(6);                                                                                                 \
    }                                                                                                                  \
                                                                                                                       \
    void Form::slotStart() {}                                                                                          \
    void Form::slotStartCalibration() {}                                                                               \
    void Form::slotStartMeasurement() {}                                                                               \
    void Form::slotResult1Changed(int) {}                                                                              \
    void Form::slotResult2Changed(int) {}                                                                              \
    void Form::slotResult3Changed(int) {}                                                                              \
    void Form::slotResult4Changed(const QString &) {}                                                                  \
    void Form::slotStartMeasurementHQ() {}                                                                             \
    void Form::slotStartMeasurementFast() {}                                                                           \
    void Form::slotExportAll() {}                                                                                      \
    void Form::slotExportData() {}                                                                                     \
    void Form::slotExportScreen() {}                                                                                   \
    void Form::slotDisplayMode(int) {}                                                                                 \
    void Form::slotReferenceMode(int) {}                                                                               \
    void Form::slotIntensityCutoff(int) {}                                                                             \
    void Form::slotMagnitudeCutoff(int) {}                                                                             \
    void Form::slotTickness(int) {}                                                                                    \
    void Form::slotTicknessFromImage() {}                                                                              \
    void Form::slotObjectType(int) {}                                                                                  \
    void Form::slotLiveImage() {}                                                                                      \
    void Form::slotNewBaseImages() {}                                                                                  \
    void Form::button_zoom_original_clicked() {}                                                                       \
    void Form::button_zoom_in_clicked() {}                                                                             \
    void Form::button_zoom_out_clicked() {}                                                                            \
    void Form::button_grid_clicked() {}                                                                                \
    void Form::palette1Button_clicked() {}                                                                             \
    void Form::palette2Button_clicked() {}                                                                             \
    void Form::palette4Button_clicked() {}                                                                             \
    void Form::pushButton31palette3Button_clicked() {}                                                                 \
    void Form::palette3Button_clicked() {}                                                                             \
    void Form::slotExportLinescanMagnitude() {}                                                                        \
    void Form::export_histogram_magnitude_clicked() {}                                                                 \
    void Form::slotExportHistogramMagnitude() {}                                                                       \
    void Form::slotExportLinescanDirection() {}                                                                        \
    void Form::slotExportHistogramDirection() {}                                                                       \
    void Form::slotExportGraphImages() {}                                                                              \
    void Form::slotExportCombinedPalette() {}                                                                          \
    void Form::slotExportDirPalette() {}                                                                               \
    void Form::slotExportMagPalette() {}                                                                               \
    void Form::slotBrowseList() {}                                                                                     \
    void Form::slotLineWidth(int) {}                                                                                   \
    void Form::slotPanToggled(bool) {}                                                                                 \
    void Form::slotNewGlassType() {}                                                                                   \
    void Form::slotDeleteGlassType() {}                                                                                \
    void Form::signalObjectiveZoomChanged() {}                                                                         \
    void Form::slotClipboardDirPaletteClicked() {}                                                                     \
    void Form::slotClipboardDir() {}                                                                                   \
    void Form::slotClipboardCPI() {}                                                                                   \
    void Form::slotClipboardMag() {}                                                                                   \
    void Form::slotClipboardInt() {}                                                                                   \
    void Form::slotClipboardLinescanMagnitude() {}                                                                     \
    void Form::slotClipboardLinescanDirection() {}                                                                     \
    void Form::slotClipboardHistogramMagnitude() {}                                                                    \
    void Form::slotClipboardHistogramDirection() {}
