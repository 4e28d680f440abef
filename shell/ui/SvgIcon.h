#pragma once
// Icons drawn from SVG files (resources) only when first shown, and then kept. Building a
// main window's commands creates many icons of which few are on screen at start; the
// stock SVG icon loader parses every file at once and loads a plugin for it.

#include <QIcon>
#include <QString>

namespace shell {

QIcon SvgIcon(const QString& fileName);

} // namespace shell
