#pragma once
// What the new-ship wizard and the ship tables editor share: the particulars and options
// editors, the "Measure Units" switch with the captions and hints it sets, the two ship
// grids with paste and copy, the curves page, and the checks on OK. The ship is held in
// the dialog's own TDM; the editors are bound to a TShipParticulars through its fields.

#include "kelvara/core/DataModule.h"
#include "kelvara/core/ShipRules.h"

#include <QDialog>
#include <QImage>

#include <string>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace shell {
class TBinder;
class TDocumentForm;
class TNumberEdit;
} // namespace shell

namespace kelvara {

class THydrostaticCurves;
class TShipGridView;
class TShipTableModel;

class TShipDialog : public QDialog {
    Q_OBJECT
public:
    // The ship as the dialog holds it (its tables; the particulars as typed).
    const TDM& Ship() const { return dm_; }
    const TShipParticulars& Particulars() const { return particulars_; }

    // The choices of the option groups as the ship file stores them.
    bool IsMetric() const;
    int ShipShape() const;
    int LcfType() const;
    int MctType() const;

    TShipTableModel* HydrostaticModel() const { return hydrostaticModel_; }
    TShipTableModel* BallastModel() const { return ballastModel_; }
    THydrostaticCurves* Curves() const { return curves_; }

    // Pastes the clipboard's text into a grid and copies a table to the clipboard.
    void PasteHydrostatic();
    void PasteBallast();
    void CopyHydrostatic();
    void CopyBallast();

    // OK: posts the grids, checks the values and saves; the dialog closes when saved.
    void accept() override;

protected:
    // wizardTexts: the wizard's texts of the MCT items ("tm/cm") instead of the
    // editor's ("t m/cm").
    TShipDialog(QWidget* parent, bool wizardTexts);

    // Writes the ship; true when it was written (the dialog then closes with OK).
    virtual bool Save() = 0;

    // Builders of the parts; the derived dialog places them on its pages.
    QWidget* UnitsGroup();        // rgUnits
    QWidget* ParticularsEditors(); // txtShipName, txtLBP, txtLightShip with their labels
    QWidget* OptionsPage();       // txtDensity1 and the three option groups
    QWidget* HydrostaticPage();   // gvHydrostatic
    QWidget* BallastPage();       // gvBallast
    QWidget* CurvesPage();        // the curves of the hydrostatic table
    QWidget* Buttons();           // btnOK, btnCancel
    // The container every bound editor lies in; the derived dialog lays out its pages in
    // it and then calls Bind.
    QWidget* Content() const;
    void Bind();

    // Shows the ship held: the editors, grids and option groups, then the unit switch.
    void ShowShip();
    // The unit switch: captions, hints, the MCT group, the L.B.P display.
    void ApplyUnits();

    // Posts the grids and checks the values; false (after its message) when OK must wait.
    bool Validate();
    // Stores the particulars and options into the ship's first rows.
    void StoreParticulars();

    TDM dm_;
    TShipParticulars particulars_;
    // The MctType an imperial ship is written with: 2, or 3 for a ship stored so.
    int imperialMctType_ = 2;

private:
    void RefreshCurves();
    void MctItemChosen();

    bool wizardTexts_;
    shell::TDocumentForm* content_ = nullptr;
    shell::TBinder* binder_ = nullptr;
    QButtonGroup* units_ = nullptr;
    QButtonGroup* shape_ = nullptr;
    QButtonGroup* lcf_ = nullptr;
    QButtonGroup* mct_ = nullptr;
    QGroupBox* gbMCT = nullptr;
    QLineEdit* txtShipName = nullptr;
    shell::TNumberEdit* txtLBP = nullptr;
    TShipGridView* gvHydrostatic = nullptr;
    TShipGridView* gvBallast = nullptr;
    TShipTableModel* hydrostaticModel_ = nullptr;
    TShipTableModel* ballastModel_ = nullptr;
    THydrostaticCurves* curves_ = nullptr;
};

// A picture drawn from an SVG resource, scaled to fit with its proportions kept; the
// room around it takes the picture's background colour. It is drawn through Qt's image
// plugin, loaded when the picture is first shown, so the program links no SVG library.
class TSvgPicture : public QWidget {
    Q_OBJECT
public:
    TSvgPicture(const QString& resource, const QColor& background, QWidget* parent = nullptr);
    bool IsLoaded() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    QColor background_;
    QImage drawn_; // the picture at the size last drawn
};

} // namespace kelvara
