// Everything currently in force on the character, in one strip under the vitals.
import { createElement as h } from "react";
import { AlertTriangle, X } from "lucide-react";
import { NEGATIVE_CONDITIONS } from "../../rules/core/rulesEngine.js";
import { BUTTON, CHIP, Panel } from "./ui.js";

function Group({ label, children }) {
  return h(
    "div",
    { className: "flex flex-wrap items-center gap-1.5" },
    h("span", { className: "mr-1 text-[11px] font-bold uppercase tracking-wider text-stone-400" }, label),
    children,
  );
}

/**
 * content: { wildShape, conditions, resistances, racial (entries with text/toggleable/enabled),
 * itemTexts, warlockNames }
 */
export function hasActiveEffects(content) {
  return (
    content.wildShape ||
    content.conditions.length > 0 ||
    content.resistances.length > 0 ||
    content.racial.length > 0 ||
    content.itemTexts.length > 0 ||
    content.warlockNames.length > 0
  );
}

export function ActiveEffectsStrip({ content, onOpenConditions, onToggleRacial, onRemoveResistance, dismissButton }) {
  const groups = [];
  if (content.wildShape) {
    const { name, texts = [], onRevert } = content.wildShape;
    const chip = CHIP + " border-emerald-600/60 bg-emerald-950/50 text-emerald-200";
    groups.push(
      h(Group, { key: "wild", label: "Form" },
        h("span", { className: chip }, name ? `Wild shape: ${name}` : "Wild shape"),
        texts.map((text) => h("span", { key: `ws-${text}`, className: chip }, text)),
        onRevert ? h("button", { type: "button", className: BUTTON, onClick: onRevert }, "Revert (Movement)") : null,
      ),
    );
  }
  if (content.conditions.length > 0 || content.resistances.length > 0) {
    groups.push(conditionGroup(content, onRemoveResistance, dismissButton));
  }
  if (content.racial.length > 0) {
    groups.push(racialGroup(content, onToggleRacial));
  }
  if (content.itemTexts.length > 0) {
    groups.push(
      h(
        Group,
        { key: "items", label: "Effects" },
        content.itemTexts.map((text) =>
          h("span", { key: `i-${text}`, className: CHIP + " border-violet-700/60 bg-violet-950/40 text-violet-200" }, text),
        ),
      ),
    );
  }
  if (content.warlockNames.length > 0) {
    groups.push(
      h(
        Group,
        { key: "warlock", label: "Warlock" },
        content.warlockNames.map((name) =>
          h("span", { key: `w-${name}`, className: CHIP + " border-fuchsia-700/60 bg-fuchsia-950/40 text-fuchsia-200" }, name),
        ),
      ),
    );
  }
  return h(
    Panel,
    {
      title: "Active effects",
      icon: AlertTriangle,
      actions: onOpenConditions
        ? h("button", { type: "button", className: BUTTON, onClick: onOpenConditions }, "Manage Conditions")
        : null,
    },
    h("div", { className: "space-y-2" }, groups),
  );
}

// Conditions and resistances; a resistance can be removed here.
// A condition may carry its own "×" (the Monk's self-given ones) from dismissButton.
function conditionGroup(content, onRemoveResistance, dismissButton) {
  return h(
    Group,
    { key: "conditions", label: "Conditions" },
    content.conditions.map((name) =>
      h(
        "span",
        {
          key: `c-${name}`,
          className: NEGATIVE_CONDITIONS.has(name)
            ? CHIP + " border-red-700/70 bg-red-950/60 text-red-200"
            : CHIP + " border-sky-700/60 bg-sky-950/50 text-sky-200",
        },
        NEGATIVE_CONDITIONS.has(name) ? h(AlertTriangle, null) : null,
        name,
        dismissButton ? dismissButton(name) : null,
      ),
    ),
    content.resistances.map((type) =>
      h(
        "span",
        { key: `r-${type}`, className: CHIP + " border-teal-600/60 bg-teal-950/50 text-teal-200" },
        `Resistant to ${type}`,
        h(
          "button",
          {
            type: "button",
            title: `Remove the resistance to ${type}`,
            className: "ml-0.5 rounded-full px-1 text-teal-300 hover:bg-teal-800/60 hover:text-white",
            onClick: () => onRemoveResistance(type),
          },
          h(X, null),
        ),
      ),
    ),
  );
}

// Racial traits; the switchable ones can be turned off and on.
function racialGroup(content, onToggleRacial) {
  return h(
    Group,
    { key: "racial", label: "Traits" },
    content.racial.map((entry) =>
      h(
        "span",
        {
          key: `t-${entry.text}`,
          className: entry.enabled
            ? CHIP + " border-amber-700/60 bg-amber-950/40 text-amber-100"
            : CHIP + " border-stone-700 bg-stone-900 text-stone-400",
        },
        h("span", { className: entry.enabled ? "" : "line-through" }, entry.text),
        entry.toggleable
          ? h(
              "button",
              {
                type: "button",
                className: entry.enabled
                  ? "ml-1 rounded-full border border-amber-700/60 px-1.5 text-[11px] font-semibold text-amber-300 hover:bg-amber-900/60"
                  : "ml-1 rounded-full border border-stone-600 px-1.5 text-[11px] font-semibold text-stone-300 hover:bg-stone-800",
                onClick: () => onToggleRacial(entry.text),
              },
              entry.enabled ? "Disable" : "Enable (inactive)",
            )
          : null,
      ),
    ),
  );
}
