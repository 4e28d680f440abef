#pragma once
// Example surveys of the four kinds for the window's tests and the screenshot harness:
// the worked example on its metric ship, the same survey typed by hand (manual metric),
// and an imperial ship with an automatic and a manual survey on it, all loading.

#include "kelvara/core/DataModule.h"
#include "kelvara/core/Survey.h"
#include "shell/ui/NumberEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

namespace kelvara_test {

// "Imperial Example": LBP 328 ft, light ship 9700 t, drafts 13 to 20 ft, TPI, MCT per
// inch, LCF from amidships, two tanks.
inline void WriteImperialShip(const std::string& path)
{
    kelvara::TDM dm;
    dm.tblParticulars.push_back({1, "Imperial Example", 328, 9700});
    dm.tblHydrostatic.push_back({1, 13, 8000, 50, 900, 3, -3, 6, 0});
    dm.tblHydrostatic.push_back({2, 20, 12000, 55, 1000, 0, -3, 6, 0});
    dm.tblballast.push_back({1, "Fore Peak", 9000});
    dm.tblballast.push_back({2, "No.1 DB Tank", 42000});
    dm.tblOptions.push_back({1, 1.025, 0, 2, 1});
    dm.SaveAllTables(path);
}

inline void SetReadings(kelvara::TSurveyValues& v, double fwd, double aft, double mid, double density, double fuel)
{
    v.FwdPort = v.FwdStbd = fwd;
    v.AftPort = v.AftStbd = aft;
    v.MidPort = v.MidStbd = mid;
    v.Density = density;
    v.FuelOil = fuel;
}

// A survey of each kind with its readings, texts and some ballast; the automatic ones on
// "WorkedExample.xml" (metric) and "ImperialExample.xml" (imperial) in dataFolder. Not
// calculated.
inline std::unique_ptr<kelvara::TSurvey> ExampleSurvey(kelvara::TProgramState state, const std::string& dataFolder)
{
    using kelvara::TProgramState;
    auto s = std::make_unique<kelvara::TSurvey>(state);
    s->DataFolder = dataFolder;
    s->IsLoading = true;
    const bool metric = s->IsMetric();
    if (s->IsAuto()) {
        s->PerpCorrection = kelvara::TPerpCorrection::pcNoDeflection;
        s->PathToDB = dataFolder + (metric ? "WorkedExample.xml" : "ImperialExample.xml");
    } else {
        s->ShipName = metric ? "Manual Example" : "Manual Imperial Example";
        s->LcfType = kelvara::TLcfType::ltFromMidships;
        s->MctType = metric ? kelvara::TMctType::mtSantimeters : kelvara::TMctType::mtInches;
    }
    s->InitNew();
    s->VoyageNumber = "V-12";
    s->LoadingPort = "Rotterdam";
    s->DischargingPort = "Gdansk";
    s->Cargo = "Wheat in bulk";
    s->Remarks = "Swell 1 m at the final survey";
    s->Survey1.Date = "11.12.2026 08:00";
    s->Survey2.Date = "12.12.2026 16:30";
    if (metric) {
        SetReadings(s->Survey1, 4.6, 5.4, 5.0, 1.020, 100);
        SetReadings(s->Survey2, 5.7, 5.9, 5.8, 1.025, 90);
    } else {
        SetReadings(s->Survey1, 15.1, 17.7, 16.4, 1.020, 100);
        SetReadings(s->Survey2, 18.7, 19.4, 19.0, 1.025, 90);
    }
    if (s->IsManual()) {
        s->LBP = metric ? 100 : 328;
        s->LightShip = 9700;
        for (kelvara::TSurveyValues* v : {&s->Survey1, &s->Survey2}) {
            v->FdwCor = metric ? -0.008 : -0.026;
            v->AftCor = metric ? 0.016 : 0.052;
            v->Displ = metric ? 10002.062 : 10000;
            v->Lcf = metric ? 0.499 : 1.5;
            v->Tpc = metric ? 21.001 : 52.5;
            v->MctcPlus = metric ? 115.01 : 960;
            v->MctcMinus = metric ? 105.01 : 940;
        }
        s->Survey2.Displ = metric ? 11600.5 : 11800;
    }
    if (!s->tblBallast.empty()) {
        s->tblBallast[0].InitVolume = 100;
        s->tblBallast[0].InitSounding = 2.5;
    }
    return s;
}

// Types a value into a number editor as a user does: the editor posts it at once.
inline void Type(QWidget* form, const char* editor, double value)
{
    form->findChild<shell::TNumberEdit*>(editor)->setValue(value);
}

// Types a number key by key into an editor of a shown window, replacing what it held,
// and leaves it with Tab: every key is a value change, as at the keyboard.
inline void TypeKeys(QWidget* form, const char* editor, const QString& keys)
{
    auto* edit = form->findChild<shell::TNumberEdit*>(editor);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, keys);
    QTest::keyClick(edit, Qt::Key_Tab);
}

inline void TypeText(QWidget* form, const char* editor, const QString& text)
{
    if (auto* line = form->findChild<QLineEdit*>(editor))
        line->setText(text);
    else
        form->findChild<QPlainTextEdit*>(editor)->setPlainText(text);
}

// The worked example's readings typed into a survey page (suffix "1" or "2").
inline void TypeReadings(QWidget* form, const char* survey, double fwd, double aft, double mid, double density,
                         double fuel)
{
    auto name = [survey](const char* base) { return (std::string(base) + survey); };
    Type(form, name("txtDensity").c_str(), density);
    Type(form, name("txtFuelOil").c_str(), fuel);
    Type(form, name("txtFwdPort").c_str(), fwd);
    Type(form, name("txtFwdStbd").c_str(), fwd);
    Type(form, name("txtAftPort").c_str(), aft);
    Type(form, name("txtAftStbd").c_str(), aft);
    Type(form, name("txtMidPort").c_str(), mid);
    Type(form, name("txtMidStbd").c_str(), mid);
}

} // namespace kelvara_test
