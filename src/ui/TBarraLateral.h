#pragma once
// The side bar of the record pages: a header ("Ficha") and option groups of
// which one is shown at a time. Items are numbered from 1 within their group
// and separators count, so the options keep the positions the screens use.
#include <QFrame>
#include <QList>

class QLabel;
class QToolButton;

class TBarraLateral : public QFrame {
    Q_OBJECT
public:
    explicit TBarraLateral(const QString& cCabecera, QWidget* oPadre = nullptr);

    // A group with its caption; returns its number (from 1).
    int addGrupo(const QString& cTitulo);
    // An option (picture name may be empty) or a separator (empty text).
    QToolButton* addItem(int nGrupo, const QString& cTexto, const QString& cImagen = QString());
    void addSeparador(int nGrupo);
    QToolButton* item(int nGrupo, int nPos) const; // null for a separator
    QToolButton* itemPorTexto(int nGrupo, const QString& cTexto) const;
    void mostrarGrupo(int nGrupo);
    int grupoVisible() const { return nVisible; }
    QLabel* cabecera() const { return oCabecera; }
    QString tituloGrupo(int nGrupo) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void fuentes();
    struct TGrupo {
        QLabel* oTitulo = nullptr;
        QList<QWidget*> aItems; // buttons and separators in order
    };
    void recolocar();
    QLabel* oCabecera;
    QList<TGrupo> aGrupos;
    int nVisible = 0;
};
