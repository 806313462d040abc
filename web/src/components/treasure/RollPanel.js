// "Roll Parameters": what the next roll is forced to, the two switches and the roll button.
import { createElement as h } from "react";
import { LOOT_TYPES, classFocusChoices } from "../../rules/items/treasure.js";
import { BUTTON_PRIMARY, FIELD, LABEL, PANEL, PANEL_TITLE } from "./ui.js";

const CHECK = "flex items-center gap-2 text-sm text-stone-200";

function choiceField(label, value, choices, onChange) {
  return h(
    "label",
    { className: LABEL },
    label,
    h("select", { className: FIELD, value, onChange: (event) => onChange(event.target.value) },
      choices.map((choice) => h("option", { key: choice, value: choice }, choice))),
  );
}

function checkField(label, checked, onChange) {
  return h(
    "label",
    { className: CHECK },
    h("input", { type: "checkbox", className: "h-4 w-4 accent-amber-500", checked, onChange: (event) => onChange(event.target.checked) }),
    label,
  );
}

export function RollPanel({ settings, setSettings, rolling, onRoll, classes }) {
  const set = (member) => (value) => setSettings((current) => ({ ...current, [member]: value }));
  const classChoices = classFocusChoices({ TABLE_K_CLASSES: classes });
  return h(
    "div",
    { className: PANEL },
    h("h3", { className: PANEL_TITLE }, "Roll Parameters"),
    h(
      "div",
      { className: "grid gap-3 sm:grid-cols-2" },
      choiceField("Loot Type", settings.lootType, LOOT_TYPES, set("lootType")),
      choiceField("Class Focus", classChoices.includes(settings.classFocus) ? settings.classFocus : "Any", classChoices, set("classFocus")),
    ),
    h(
      "div",
      { className: "mt-3 flex flex-wrap items-center gap-x-5 gap-y-2" },
      checkField("Aesthetic History", settings.style, set("style")),
      checkField("Enable random Rituals", settings.rituals, set("rituals")),
    ),
    h("button", { type: "button", className: `${BUTTON_PRIMARY} mt-4 w-full text-base`, disabled: rolling, "aria-busy": rolling ? "true" : "false", onClick: onRoll },
      rolling ? "🎲 Rolling…" : "🎲 Roll Treasure"),
    h("p", { className: "mt-3 text-xs leading-relaxed text-stone-400" },
      "Class Focus applies when a class-specific Table K result is triggered. The Vault is stored in Vaelmoor App Save.json."),
  );
}
