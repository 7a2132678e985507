#include "dialogs/TranslateWindow.h"

#include "config/Translation.h"
#include "config/Config.h"
#include "view/QtText.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVariant>

#include <string>

namespace bw {

namespace {

class WindowTranslator {
public:
    explicit WindowTranslator(QWidget* window)
        : language_(GetLanguageName()), windowName_(window->objectName().toStdString()) {}

    QString Text(const std::string& key) const {
        return ToQString(Translate(language_, key, true));
    }
    QString WindowCaption() const { return Text(windowName_ + "_Caption"); }
    QString Caption(const QObject* x) const { return Text(Key(x) + "_Caption"); }
    QString Hint(const QObject* x) const { return Text(Key(x) + "_Hint"); }
    QString Item(const QObject* x, int n) const {
        return Text(Key(x) + "_Items" + std::to_string(n));
    }
    QString Column(const QObject* x, int n) const {
        return Text(Key(x) + "_Columns_Items" + std::to_string(n) + "_Caption");
    }

private:
    std::string Key(const QObject* x) const {
        return windowName_ + "_" + x->objectName().toStdString();
    }

    std::string language_;
    std::string windowName_;
};

bool HasCaption(int tag) { return tag == TagCaption || tag == TagCaptionAndHint; }
bool HasHint(int tag) { return tag == TagHint || tag == TagCaptionAndHint; }

void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// The tab widget whose page this is, and the page's index.
QTabWidget* TabWidgetOfPage(QWidget* widget, int& index) {
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    if (stack == nullptr) return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    if (tabs == nullptr) return nullptr;
    index = tabs->indexOf(widget);
    return index >= 0 ? tabs : nullptr;
}

void TranslateAction(const WindowTranslator& t, QAction* action, int tag) {
    if (HasCaption(tag)) action->setText(t.Caption(action));
    if (HasHint(tag)) {
        QString hint = t.Hint(action);
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
}

void TranslateColumns(const WindowTranslator& t, QAbstractItemView* view) {
    QAbstractItemModel* model = view->model();
    if (model == nullptr) return;
    for (int n = 0; n < model->columnCount(); ++n)
        model->setHeaderData(n, Qt::Horizontal, t.Column(view, n));
}

void TranslateWidget(const WindowTranslator& t, QWidget* widget, int tag) {
    const bool caption = HasCaption(tag);
    int tabIndex = -1;
    if (QTabWidget* tabs = TabWidgetOfPage(widget, tabIndex)) {
        if (caption) tabs->setTabText(tabIndex, t.Caption(widget));
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        if (caption) menu->setTitle(t.Caption(menu));
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (!caption) return;
        group->setTitle(t.Caption(group));
        if (group->property(RadioGroupProperty).toBool()) {
            int n = 0;
            for (QRadioButton* item : group->findChildren<QRadioButton*>())
                item->setText(t.Item(group, n++));
        }
    } else if (qobject_cast<QToolButton*>(widget) || qobject_cast<QPushButton*>(widget)) {
        auto* button = static_cast<QAbstractButton*>(widget);
        if (caption) button->setText(t.Caption(button));
        if (HasHint(tag)) SetHint(button, t.Hint(button));
    } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        if (caption) static_cast<QAbstractButton*>(widget)->setText(t.Caption(widget));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (caption) label->setText(t.Caption(label));
    } else if (qobject_cast<QTreeView*>(widget) || qobject_cast<QTableView*>(widget)) {
        if (caption) TranslateColumns(t, static_cast<QAbstractItemView*>(widget));
    }
}

}  // namespace

int Tag(const QObject* object) { return object->property(TagProperty).toInt(); }

void SetTag(QObject* object, int tag) { object->setProperty(TagProperty, tag); }

void TranslateWindow(QWidget* window) {
    WindowTranslator t(window);
    if (Tag(window) == TagCaption) window->setWindowTitle(t.WindowCaption());
    for (QObject* object : window->findChildren<QObject*>()) {
        int tag = Tag(object);
        if (tag == TagNone) continue;
        if (auto* action = qobject_cast<QAction*>(object)) TranslateAction(t, action, tag);
        else if (object->isWidgetType()) TranslateWidget(t, static_cast<QWidget*>(object), tag);
    }
}

}  // namespace bw
