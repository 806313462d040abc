// The six attributes with their tests, and the permanent changes to them and to maximum HP.
import { createElement as h } from "react";
import { Dices, Hammer } from "lucide-react";
import { ATTRIBUTE_ROWS, attributeMeaning } from "../../rules/sheet/attributes.js";
import { BUTTON_SMALL, Panel, TOGGLE_OFF, TOGGLE_ON } from "./ui.js";
import { withArticle } from "../../rules/core/words.js";

export function RollModeToggles({ rollMode, onToggle }) {
  return [
    h(
      "button",
      {
        key: "adv",
        type: "button",
        title: "Advantage: reroll a failed test once",
        "aria-pressed": rollMode === "advantage" ? "true" : "false",
        className: rollMode === "advantage" ? TOGGLE_ON : TOGGLE_OFF,
        onClick: () => onToggle("advantage"),
      },
      "ADV",
    ),
    h(
      "button",
      {
        key: "dis",
        type: "button",
        title: "Disadvantage: reroll a successful test once",
        "aria-pressed": rollMode === "disadvantage" ? "true" : "false",
        className: rollMode === "disadvantage" ? TOGGLE_ON : TOGGLE_OFF,
        onClick: () => onToggle("disadvantage"),
      },
      "DIS",
    ),
  ];
}

export function AttributesPanel({ effective, base, rollMode, onToggleMode, onRoll }) {
  return h(
    Panel,
    { title: "Attributes", icon: Dices, actions: h(RollModeToggles, { rollMode, onToggle: onToggleMode }) },
    h(
      "ul",
      { className: "divide-y divide-stone-800" },
      ATTRIBUTE_ROWS.map(({ code, label }) => {
        const score = effective[code];
        return h(
          "li",
          { key: code, className: "flex items-center gap-3 py-2" },
          h(
            "div",
            { className: "min-w-0 flex-1" },
            h("p", { className: "truncate text-sm font-semibold text-stone-200" }, label),
            h("p", { className: "text-xs text-stone-400" }, attributeMeaning(score)),
          ),
          h(
            "p",
            { className: "w-16 text-right tabular-nums", "aria-label": `${code} score` },
            h("span", { className: "text-2xl font-black text-stone-100" }, String(score)),
            score !== base[code]
              ? h("span", { className: "ml-1 text-sm font-semibold text-stone-400" }, `(${base[code]})`)
              : null,
          ),
          h(
            "button",
            {
              type: "button",
              title: `Roll ${withArticle(code)} test`,
              className:
                "rounded-lg border border-amber-700/70 bg-amber-950/40 px-3 py-1.5 text-sm font-semibold text-amber-200 transition-colors hover:bg-amber-900/60",
              onClick: () => onRoll(code),
            },
            "Roll",
          ),
        );
      }),
    ),
  );
}

function Stepper({ label, value, onDown, onUp, downDisabled, upDisabled, wide }) {
  return h(
    "div",
    {
      className: wide
        ? "col-span-2 flex items-center justify-between gap-2 rounded-lg border border-stone-800 bg-stone-950/50 px-2.5 py-1.5"
        : "flex items-center justify-between gap-2 rounded-lg border border-stone-800 bg-stone-950/50 px-2.5 py-1.5",
    },
    h("span", { className: "whitespace-nowrap text-xs font-bold tracking-wider text-stone-400" }, label),
    h(
      "span",
      { className: "flex items-center gap-1.5" },
      h("button", { type: "button", className: BUTTON_SMALL, title: `${label} −1`, disabled: downDisabled, onClick: onDown }, "−"),
      h("span", { className: "w-7 text-center text-sm font-bold tabular-nums text-stone-100" }, value),
      h("button", { type: "button", className: BUTTON_SMALL, title: `${label} +1`, disabled: upDisabled, onClick: onUp }, "+"),
    ),
  );
}

export function PermanentModificationsPanel({ base, hpModification, onAttribute, onHp }) {
  return h(
    Panel,
    { title: "Permanent modifications", icon: Hammer },
    h(
      "div",
      { className: "grid grid-cols-2 gap-2" },
      ATTRIBUTE_ROWS.map(({ code }) =>
        h(Stepper, {
          key: code,
          label: code,
          value: String(base[code]),
          downDisabled: base[code] <= 1,
          upDisabled: base[code] >= 5,
          onDown: () => onAttribute(code, -1),
          onUp: () => onAttribute(code, 1),
        }),
      ),
      h(Stepper, {
        key: "hp",
        label: "Max HP",
        wide: true,
        value: hpModification > 0 ? `+${hpModification}` : String(hpModification),
        onDown: () => onHp(-1),
        onUp: () => onHp(1),
      }),
    ),
  );
}
