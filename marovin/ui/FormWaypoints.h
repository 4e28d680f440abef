#pragma once
// Placeholder of the six waypoint dialogs until they land: the agreed interface only.

#include "marovin/core/WaypointDialogs.h"

#include <QDialog>
#include <QString>

#include <string>

namespace marovin {

class TfrmNewLibWp : public QDialog {
    Q_OBJECT
public:
    TfrmNewLibWp(TRoutePlan&, QWidget* parent) : QDialog(parent) {}
signals:
    void Inserted();
};

class TfrmNewRouteWpDir : public QDialog {
    Q_OBJECT
public:
    TfrmNewRouteWpDir(TRoutePlan&, QWidget* parent) : QDialog(parent) {}
signals:
    void Inserted();
};

class TfrmNewRouteWp : public QDialog {
    Q_OBJECT
public:
    TfrmNewRouteWp(TRoutePlan&, int, QWidget* parent) : QDialog(parent) {}
signals:
    void Inserted();
    void LibraryRecordChanged(int libraryIndex);
};

class TfrmEditLibWp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditLibWp(QWidget* parent) : QDialog(parent) {}
    void SetWaypoint(const QString& caption, const TWaypointBoxes& boxes) { setWindowTitle(caption); boxes_ = boxes; }
    TWaypointBoxes Boxes() const { return boxes_; }
private:
    TWaypointBoxes boxes_;
};

class TfrmEditRouteWp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditRouteWp(QWidget* parent) : QDialog(parent) {}
    void SetWaypoint(const QString& caption, const TWaypointBoxes& boxes) { setWindowTitle(caption); boxes_ = boxes; }
    TWaypointBoxes Boxes() const { return boxes_; }
private:
    TWaypointBoxes boxes_;
};

class TfrmNewLibrary : public QDialog {
    Q_OBJECT
public:
    TfrmNewLibrary(const std::string&, QWidget* parent) : QDialog(parent) {}
    QString LibraryName() const { return {}; }
};

} // namespace marovin
