#pragma once
// Layout helpers shared by the programs' forms: editors one text line high, and the form
// layouts that hold them, so that a whole page fits its window at the default size.

#include <QFormLayout>
#include <QWidget>

#include <optional>

namespace shell {

// One text line high and no more. frame: the room the editor's frame takes around the
// text, in pixels.
template <class W>
W* Compact(W* w, int frame = 7)
{
    w->setFixedHeight(w->fontMetrics().height() + frame);
    return w;
}

// Labels right-aligned beside their editors, the editors taking the width, rows close
// together. columnGap: the room between labels and editors; none for the style's.
inline QFormLayout* CompactForm(QWidget* parent = nullptr, std::optional<int> columnGap = std::nullopt)
{
    auto* form = parent ? new QFormLayout(parent) : new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(2);
    if (columnGap)
        form->setHorizontalSpacing(*columnGap);
    form->setContentsMargins(6, 2, 6, 4);
    return form;
}

} // namespace shell
