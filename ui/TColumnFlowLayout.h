#pragma once
// Lays its widgets out top to bottom, each at its preferred size, and starts the next column
// when the next one would run past the bottom.

#include <QLayout>
#include <QList>

class TColumnFlowLayout : public QLayout
{
    Q_OBJECT
public:
    explicit TColumnFlowLayout(QWidget *parent = nullptr);
    ~TColumnFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> m_items;
};
