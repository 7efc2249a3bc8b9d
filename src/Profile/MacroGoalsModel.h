#pragma once

#include "MacroGoalEditorModel.h"
#include "ProfileRowsModel.h"
#include "ProfileServices.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The "Macro Goals" grid: four tiles (calories, protein, carbs, fats) showing the daily goals of the published
// profile, and the state of the editor sheet a tile opens. Each opening makes a new editor for the tapped goal; an
// editor whose save is still running when the sheet goes is kept until that save has ended.
class MacroGoalsModel : public ProfileRowsModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProfileServices* services READ services WRITE setServices NOTIFY servicesChanged)
    // Whether the editor sheet is shown; the sheet writes false when it is dragged away.
    Q_PROPERTY(bool isPickerPresented READ isPickerPresented WRITE setPickerPresented NOTIFY isPickerPresentedChanged)
    // The macro key and goal of the tile last tapped; the goal follows the value the editor saves.
    Q_PROPERTY(QString selectedMacro READ selectedMacro NOTIFY selectedChanged)
    Q_PROPERTY(int selectedValue READ selectedValue NOTIFY selectedChanged)
    // The editor of the current presentation; null before the first tap.
    Q_PROPERTY(MacroGoalEditorModel* editor READ editor NOTIFY editorChanged)

public:
    explicit MacroGoalsModel(QObject* parent = nullptr);

    ProfileServices* services() const { return m_services; }
    void setServices(ProfileServices* services);
    bool isPickerPresented() const { return m_isPickerPresented; }
    void setPickerPresented(bool presented);
    const QString& selectedMacro() const { return m_selectedMacro; }
    int selectedValue() const { return m_selectedValue; }
    MacroGoalEditorModel* editor() const { return m_editor; }

    // A tap anywhere on tile `row`: the key and goal are set, a new editor is made for them, then the sheet opens.
    // Does nothing without the services the editor needs.
    Q_INVOKABLE void openPicker(int row);

Q_SIGNALS:
    void servicesChanged();
    void isPickerPresentedChanged();
    void selectedChanged();
    void editorChanged();

protected:
    QList<ProfileRow> rowsFor(const std::optional<UserInfo>& profile) const override;

private:
    void releaseEditor();

    QPointer<ProfileServices> m_services;
    bool m_isPickerPresented = false;
    QString m_selectedMacro;
    int m_selectedValue = 0;
    QPointer<MacroGoalEditorModel> m_editor;
};
