// A skill's action menu on the sheet: the button that opens it and the menu itself. Tests and
// attacks show their label, attribute and cost with three mode buttons; other actions one button.
import { createElement as h } from "react";
import { ChevronDown, Minus } from "lucide-react";
import { actionDisabledReason, skillStyleBroken } from "../../rules/skills/actions/disabled.js";

const MODES = Object.freeze([
  { mode: "disadvantage", label: "Disadvantage" },
  { mode: "normal", label: "Normal" },
  { mode: "advantage", label: "Advantage" },
]);
const ROLLED_KINDS = new Set(["test", "attack"]);

const MODE_CLASS = {
  disadvantage: "rounded-md border border-red-800 bg-red-950/50 px-2 py-1 text-xs font-semibold text-red-200 hover:bg-red-900/60",
  normal: "rounded-md border border-stone-600 bg-stone-800 px-2 py-1 text-xs font-semibold text-stone-200 hover:border-amber-500",
  advantage: "rounded-md border border-emerald-800 bg-emerald-950/50 px-2 py-1 text-xs font-semibold text-emerald-200 hover:bg-emerald-900/60",
};
const DISABLED = " disabled:cursor-not-allowed disabled:opacity-40";
const USE_CLASS =
  "rounded-md border border-amber-700/70 bg-amber-950/40 px-2.5 py-1 text-xs font-semibold text-amber-200 hover:bg-amber-900/60" + DISABLED;

export const menuKey = (skill) => `skill-actions-${skill.id}`;

// A box's use may cost HP (its label says so): "free" would promise too much.
const costText = (action) => (action.cost > 0 ? `${action.cost} Focus` : action.kind === "box" ? "no Focus" : "free");

export function SkillActionsButton({ skill, open, onToggle }) {
  return h(
    "button",
    {
      type: "button",
      "aria-expanded": open ? "true" : "false",
      "aria-haspopup": "menu",
      "aria-controls": menuKey(skill),
      title: `Actions of ${skill.displayName || skill.name}`,
      className:
        "inline-flex items-center gap-1 rounded-lg border border-amber-700/70 px-2.5 py-1 text-sm font-semibold text-amber-200 transition-colors hover:bg-amber-900/60 " +
        (open ? "bg-amber-900/70 ring-2 ring-amber-500/60" : "bg-amber-950/40"),
      onClick: onToggle,
    },
    "Actions",
    h(ChevronDown, null),
  );
}

function actionRow(action, index, reason, onRun, name = action.label) {
  const title = reason || undefined;
  const key = `${index}-${action.label}`;
  if (!ROLLED_KINDS.has(action.kind)) {
    // A use is one button named for what it does.
    return h(
      "li",
      { key, className: "flex flex-wrap items-center justify-between gap-2 py-1.5", "data-action": action.label },
      h("button", { type: "button", role: "menuitem", disabled: Boolean(reason), title, className: USE_CLASS, onClick: () => onRun(action, "normal") }, action.label),
      h("span", { className: "text-xs text-stone-400" }, costText(action)),
    );
  }
  const facts = [action.attribute, costText(action)].filter(Boolean).join(" · ");
  return h(
    "li",
    { key, className: "flex flex-wrap items-center justify-between gap-2 py-1.5", "data-action": action.label },
    h(
      "span",
      { className: "min-w-0 text-sm text-stone-200" },
      h("span", { className: "font-semibold" }, action.label),
      h("span", { className: "ml-2 text-xs text-stone-400" }, facts),
    ),
    h(
      "span",
      { className: "flex flex-wrap gap-1", role: "group", "aria-label": name },
      MODES.map((entry) =>
        h("button", {
          key: entry.mode, type: "button", role: "menuitem", disabled: Boolean(reason), title,
          "aria-label": `${name}: ${entry.label}`,
          className: MODE_CLASS[entry.mode] + DISABLED,
          onClick: () => onRun(action, entry.mode),
        }, entry.label),
      ),
    ),
  );
}

// Two tests of one name (Sun and moon's STR and DEX strikes) are told apart by their attribute.
function spokenNames(actions) {
  const seen = new Map();
  for (const action of actions) seen.set(action.label, (seen.get(action.label) ?? 0) + 1);
  return actions.map((action) => (seen.get(action.label) > 1 && action.attribute ? `${action.label} (${action.attribute})` : action.label));
}

/** The open menu of one skill (the skill list holds the keyboard for it). */
export function SkillActionsMenu({ character, skill, actions, onRun }) {
  const known = { styleBroken: skillStyleBroken(character, skill) };
  const names = spokenNames(actions);
  return h(
    "div",
    {
      id: menuKey(skill),
      role: "menu",
      "aria-label": `Actions of ${skill.displayName || skill.name}`,
      "data-dialog": menuKey(skill),
      className: "mt-2 rounded-lg border border-stone-700 bg-stone-950/80 px-3 py-1",
    },
    actions.length === 0
      ? h("p", { className: "py-2 text-sm text-stone-400" }, "This skill has no actions to use from the sheet.")
      : h("ul", { className: "divide-y divide-stone-800" },
          actions.map((action, index) => actionRow(action, index, actionDisabledReason(character, skill, action, known), onRun, names[index]))),
  );
}

/** The clones Army of one has left, with the button that takes one away. */
export function ArmyCloneCounter({ left, damageType, onRemove }) {
  return h(
    "p",
    { className: "mt-2 flex items-center gap-2 text-sm text-stone-200", "data-clones": String(left) },
    `Clones left: ${left}` + (damageType ? ` (${damageType} damage)` : ""),
    h("button", {
      type: "button", "aria-label": "Remove one clone", title: "Remove one clone",
      className: "rounded-md border border-stone-600 bg-stone-800 px-1.5 py-0.5 text-stone-200 hover:border-amber-500",
      onClick: onRemove,
    }, h(Minus, null)),
  );
}
