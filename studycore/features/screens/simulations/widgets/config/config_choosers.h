#pragma once
// The choosers that say what kind of mock exam is asked for: the alone/with-friends and
// olympiad/ENEM switch, the mode tiles, the olympiad chips, the olympiad filters with their
// year picker, the ENEM areas and the official exams. They keep no configuration: the screen
// rebuilds them from the controller and each tap calls one operation.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include "core/models/olympiad.h"
#include "features/screens/simulations/models/simulation_room_config.h"

namespace pexaro {

class ConfigChip;

// Two segmented controls ("Sozinho" / "Com amigos", "Olimpíada" / "ENEM") and the hint.
Gtk::Widget* configModeSwitch(bool solo, SimulationType type, std::function<void(bool)> onSolo,
                              std::function<void(SimulationType)> onType);

// The four mode tiles (four columns from 520 of width, else two) and the chosen mode's hint.
class ConfigModeSection : public Gtk::Box {
 public:
  ConfigModeSection(SimulationMode mode, bool solo, std::function<void(SimulationMode)> onMode);
  ~ConfigModeSection() override;
  void update(SimulationMode mode, bool solo);
  int columns() const { return columns_; }
  // The tile of `mode`, for tests.
  ConfigChip* tile(SimulationMode mode) const;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void fill();
  SimulationMode mode_;
  bool solo_;
  std::function<void(SimulationMode)> onMode_;
  Gtk::Grid grid_;
  Gtk::Label* hint_ = nullptr;
  std::vector<ConfigChip*> tiles_;
  int columns_ = 4;
  sigc::connection relayout_;
};

// Spinner, the load error with "Tentar novamente", "Nenhuma olimpíada disponível." or the chips.
Gtk::Widget* configOlympiadSelector(
    const std::vector<Olympiad>& olympiads, const std::optional<std::string>& chosenId,
    bool loading, const std::optional<std::string>& error,
    std::function<void(const Olympiad&)> onSelect, std::function<void()> onRetry,
    std::function<std::optional<int64_t>(const std::string&)> countOf);

// "Todos" and up to eight years; "Mais N anos" opens the rest, "Mostrar menos" closes them.
class ConfigYearPicker : public Gtk::Box {
 public:
  ConfigYearPicker(std::optional<int64_t> selected, std::vector<int64_t> years,
                   std::function<void(std::optional<int64_t>)> onYear);
  ~ConfigYearPicker() override;
  void update(std::optional<int64_t> selected, std::vector<int64_t> years);
  bool expanded() const { return expanded_; }

 private:
  void fill();
  std::optional<int64_t> selected_;
  std::vector<int64_t> years_;
  std::function<void(std::optional<int64_t>)> onYear_;
  bool expanded_ = false;
  sigc::connection refill_;
};

struct ConfigFiltersInput {
  int64_t level = 0;
  std::optional<int64_t> year;
  int64_t stage = 0;
  std::vector<int64_t> years;
  std::optional<std::vector<int64_t>> levels;
  std::optional<std::vector<int64_t>> stages;
};

// "Nível", "Ano" and "Fase" rows and the hint; the year picker keeps its expanded flag while the
// section stays in the form.
class ConfigFiltersSection : public Gtk::Box {
 public:
  ConfigFiltersSection(ConfigFiltersInput input, std::function<void(int64_t)> onLevel,
                       std::function<void(std::optional<int64_t>)> onYear,
                       std::function<void(int64_t)> onStage);
  void update(ConfigFiltersInput input);
  ConfigYearPicker* yearPicker() const { return years_; }

 private:
  void fill();
  ConfigFiltersInput in_;
  std::function<void(int64_t)> onLevel_, onStage_;
  std::function<void(std::optional<int64_t>)> onYear_;
  ConfigYearPicker* years_ = nullptr;
};

// The plain chip of the ENEM year and language rows.
Gtk::Widget* configFilterChip(const std::string& name, const std::string& label, bool selected,
                              std::function<void()> onTap);

// Presets ("Todas as áreas", "Dia 1", "Dia 2"), the four area chips and the summary.
Gtk::Widget* configEnemDisciplineSelector(const std::vector<std::string>& chosen,
                                          EnemDayPreset preset, std::function<void()> onAll,
                                          std::function<void()> onDay1,
                                          std::function<void()> onDay2,
                                          std::function<void(const std::string&)> onToggle);

// Spinner, the empty text, or the exams grouped by year; then the chosen exam's summary.
Gtk::Widget* configOfficialExamPicker(const std::optional<std::vector<OfficialExam>>& exams,
                                      bool loading, const std::optional<OfficialExam>& chosen,
                                      bool isEnem,
                                      std::function<void(const OfficialExam&)> onSelect);

}  // namespace pexaro
