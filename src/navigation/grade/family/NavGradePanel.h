#pragma once

#include "framework/VPanel.h"
#include "navigation/grade/family/FamilyPlace.h"

namespace qm {

// Changes the grade within a family, or the grade section, and leads to the version dialog.
// Intent: a FamilyPlace; or "grade_id" and "reload_grade", for the grades of a section that was just picked.
class NavGradePanel : public VPanel {
protected:
    void willLoad() override;
    void willEnter() override;

private:
    bool isNewSection() const { return intent.has("reload_grade"); }
    void addSections(Node* frame);
    void addVersion(Node* sectionBox);
    void addGrades(Node* frame);
    void chooseSection(int section);
    void chooseGrade(const std::string& grade);
    // Makes the new section the pupil's own, and restarts the navigation at that grade.
    void enterSection(const std::string& grade, bool reportGrade);

    FamilyPlace place_;
};

}  // namespace qm
