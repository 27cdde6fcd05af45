#pragma once
// Multi-row selection over a grid: one flag per row, toggled by a double
// click, the space bar or a click on the row's record selector (where a
// tick shows the selected rows), with the grid's own list of selected row numbers
// kept alongside. The caller calls resetSelect or selectAll after filling
// the grid, and updates its totals in the refresh action.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class TBrowse;

class TBrowseSelect : public QObject {
    Q_OBJECT
public:
    // bRefreshSelect runs after every change (given the caller's controller,
    // which it captures).
    TBrowseSelect(TBrowse* oBrw, std::function<void()> bRefreshSelect = {}, QObject* oTmant = nullptr);
    ~TBrowseSelect() override;

    QPointer<TBrowse> oBrw;
    std::function<void()> bRefreshSelect;
    QPointer<QObject> oTmant;
    QList<bool> aSelect;        // one per grid row
    QList<int> aSelectedRows;   // the grid's selected rows (from 1), in its order

    void resetSelect(bool lAll = false);
    void selectAll() { resetSelect(true); }
    // Toggles a row (from 1; 0 = the grid's current row).
    void select(int nFila = 0);
    bool isSelect(int nFila) const;
    void refreshSelect();
    void repintar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
