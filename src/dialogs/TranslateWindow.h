// Puts the current language's texts on a window's components.
//
// The window's objectName is W and each component's objectName is X of the keys
// W_Caption, W_X_Caption, W_X_Hint, W_X_Items<n> and W_X_Columns_Items<n>_Caption. What is
// translated is chosen by the int dynamic property "tag" of the window and of each
// component (absent = 0): 1 caption, items and columns; 2 hint; 3 both; 0 nothing.
//
// Component kinds:
//   label QLabel; button QPushButton; speed button and toolbar button QToolButton (inside a
//   QToolBar or not); check box QCheckBox; radio button QRadioButton; group box QGroupBox;
//   radio group a QGroupBox whose dynamic property "radioGroup" is true: its title is the
//   caption and its QRadioButtons, in child order, are the items; list view QTreeView,
//   QTreeWidget or QTableView, whose model's horizontal header data are the columns (a
//   model of one's own must accept setHeaderData); tab page a page widget of a QTabWidget
//   (its tab text); menu item QMenu (title) or QAction; command QAction.
// A caption goes to the text (or title); a hint goes to toolTip and statusTip.
// Components are taken in the order of the window's object tree, which is the order in
// which they were created and added; each looked-up text is set even when it is empty.
#pragma once

class QObject;
class QWidget;

namespace bw {

inline constexpr const char* TagProperty = "tag";
inline constexpr const char* RadioGroupProperty = "radioGroup";

inline constexpr int TagNone = 0;
inline constexpr int TagCaption = 1;
inline constexpr int TagHint = 2;
inline constexpr int TagCaptionAndHint = 3;

int Tag(const QObject* object);
void SetTag(QObject* object, int tag);

// With the language named by LanguageName, falling back to English.
void TranslateWindow(QWidget* window);

}  // namespace bw
