// Treasure tables for the treasure section: a classic script so the tables exist before any module runs.
(function () {
  "use strict";

  // Table K is rolled per class; these are the classes it knows.
  var TABLE_K_CLASSES = ["Cleric", "Diplomatic", "Fighter", "Monk", "Rogue", "Tinker", "Warlock", "Wizard"];

  window.VaelmoorTables = {
    TABLE_K_CLASSES: TABLE_K_CLASSES,
  };
})();
