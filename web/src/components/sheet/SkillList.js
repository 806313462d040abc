// The character's skills: filters, tags, costs, damage types, the exhaust box and each
// skill's action menu.
import { createElement as h } from "react";
import { BookOpen } from "lucide-react";
import { getSkillDamageTags } from "../../rules/skills/skillDamage.js";
import {
  hasExhaustToggle,
  SKILL_FILTERS,
  skillFocusCost,
  skillMatchesFilter,
} from "../../rules/sheet/skills.js";
import { clonesLeft } from "../../rules/skills/armyOfOne.js";
import { exhaustBoxName, poisonDoses } from "../../rules/skills/exhaustBox.js";
import { ArmyCloneCounter, SkillActionsButton, SkillActionsMenu } from "./SkillActions.js";
import { useDialog } from "../shared/useDialog.js";
import { CHIP, Panel, TOGGLE_OFF, TOGGLE_ON } from "./ui.js";
import { listOf } from "../../rules/core/records.js";
import { isRacialActionEntry } from "../../rules/character/racialActions.js";
import { monkSkillUnavailable } from "../../rules/skills/monk.js";
import { RacialActionButton, UnavailableMark } from "./RacialActionButton.js";

const TAG_CLASS = {
  Passive: CHIP + " border-stone-600 bg-stone-800 text-stone-300",
  Rest: CHIP + " border-amber-700/70 bg-amber-950/50 text-amber-200",
  Fail: CHIP + " border-orange-700/70 bg-orange-950/50 text-orange-200",
  Focus: CHIP + " border-yellow-600/70 bg-yellow-950/40 text-yellow-200",
  Spell: CHIP + " border-violet-600/70 bg-violet-950/50 text-violet-200",
};
const OTHER_TAG_CLASS = CHIP + " border-stone-600 bg-stone-800 text-stone-300";
const DAMAGE_CLASS = CHIP + " border-red-800/70 bg-red-950/50 text-red-200";
const COST_CLASS = CHIP + " border-yellow-700/60 bg-stone-900 text-yellow-300";

function originLabel(skill) {
  if (skill.className) return skill.className;
  return skill.origin || "";
}

function SkillRow({ skill, character, menuOpen, onOpenMenu, actionsOf, onRunAction, onToggleExhausted, onRemoveClone, onRacialAction, counterOf }) {
  const racial = character && onRacialAction && isRacialActionEntry(character, skill);
  const unavailable = character ? monkSkillUnavailable(character, skill) : false;
  const actions = racial ? [] : actionsOf(skill);
  const hasActions = actions.length > 0;
  const clones = skill.name === "Army of one" ? clonesLeft(character) : 0;
  const exhausted = skill.exhausted === true;
  const toggle = hasExhaustToggle(skill);
  const damage = getSkillDamageTags(skill);
  const tags = listOf(skill.typeTags);
  const focusTagged = tags.includes("Focus");
  const focusCost = focusTagged ? skillFocusCost(skill) : skill.focusCost;
  const doses = poisonDoses(skill);
  const boxName = toggle ? exhaustBoxName(skill) : "";
  return h(
    "li",
    {
      className: exhausted
        ? "rounded-xl border border-stone-800 bg-stone-950/60 p-3 opacity-70"
        : "rounded-xl border border-stone-800 bg-stone-900/60 p-3",
      "data-skill-id": skill.id,
      "data-skill": skill.name,
    },
    h(
      "div",
      { className: "flex items-start justify-between gap-3" },
      h(
        "div",
        { className: "min-w-0" },
        h(
          "p",
          { className: "flex flex-wrap items-baseline gap-x-2" },
          h("span", { className: exhausted ? "font-bold text-stone-400 line-through" : "font-bold text-stone-100" }, skill.displayName || skill.name),
          originLabel(skill) ? h("span", { className: "text-xs text-stone-400" }, originLabel(skill)) : null,
          unavailable ? h(UnavailableMark, null) : null,
        ),
        h(
          "div",
          { className: "mt-1.5 flex flex-wrap gap-1" },
          tags.map((tag) => h("span", { key: `tag-${tag}`, className: TAG_CLASS[tag] ?? OTHER_TAG_CLASS }, tag)),
          // Without the Focus tag the cost is only the price of recharging the skill.
          Number.isInteger(focusCost)
            ? h("span", { key: "cost", className: COST_CLASS }, focusTagged ? `${focusCost} Focus` : `Recharge: ${focusCost} Focus`)
            : null,
          damage.map((tag) => h("span", { key: `dmg-${tag}`, className: DAMAGE_CLASS }, `DMG: ${tag}`)),
          doses === null ? null : h("span", { key: "doses", className: COST_CLASS, "data-doses": String(doses) }, doses === 1 ? "1 dose left" : `${doses} doses left`),
        ),
      ),
      h(
        "div",
        { className: "flex shrink-0 items-center gap-2" },
        racial ? h(RacialActionButton, { character, skill, onUse: onRacialAction }) : null,
        hasActions ? h(SkillActionsButton, { skill, open: menuOpen, onToggle: () => onOpenMenu(menuOpen ? null : skill.id) }) : null,
        toggle
          ? h(
              "label",
              {
                title: boxName,
                className: exhausted
                  ? "flex cursor-pointer items-center gap-1.5 rounded-lg border border-red-800/70 bg-red-950/40 px-2 py-1 text-xs font-semibold text-red-200"
                  : "flex cursor-pointer items-center gap-1.5 rounded-lg border border-stone-700 bg-stone-800/70 px-2 py-1 text-xs font-semibold text-stone-300 hover:border-stone-500",
              },
              h("input", {
                type: "checkbox",
                name: `exhausted-${skill.id}`,
                checked: exhausted,
                "aria-label": boxName,
                className: "h-4 w-4 accent-red-500",
                onChange: () => onToggleExhausted(skill.id),
              }),
              "Exhausted",
            )
          : null,
      ),
    ),
    skill.description
      ? h("p", { className: "mt-2 text-sm leading-relaxed text-stone-400" }, skill.description)
      : null,
    clones > 0 ? h(ArmyCloneCounter, { left: clones, damageType: character.armyOfOne?.damageType, onRemove: onRemoveClone }) : null,
    skill.isGadgetFunction && counterOf ? counterOf(skill) : null,
    menuOpen
      ? h(SkillActionsMenu, {
          character,
          skill,
          actions,
          onRun: (action, mode) => onRunAction(skill, action, mode),
        })
      : null,
  );
}

export function SkillList({
  skills, filter, onFilter, character, openMenuId, onOpenMenu, actionsOf, onRunAction, onToggleExhausted, onRemoveClone, onRacialAction,
  counterOf,
}) {
  const counts = Object.fromEntries(SKILL_FILTERS.map((name) => [name, skills.filter((s) => skillMatchesFilter(s, name)).length]));
  const shown = skills.filter((skill) => skillMatchesFilter(skill, filter));
  // One menu is open at a time; Escape or Tab closes it and the arrow keys move through it.
  const openId = openMenuId && shown.some((skill) => skill.id === openMenuId) ? openMenuId : null;
  useDialog(openId, `skill-actions-${openId}`, () => onOpenMenu(null), { menu: true });
  return h(
    Panel,
    {
      title: "Skills",
      icon: BookOpen,
      actions: SKILL_FILTERS.map((name) =>
        h(
          "button",
          {
            key: name,
            type: "button",
            "aria-pressed": filter === name ? "true" : "false",
            className: filter === name ? TOGGLE_ON : TOGGLE_OFF,
            onClick: () => onFilter(name),
          },
          `${name} (${counts[name]})`,
        ),
      ),
    },
    shown.length === 0
      ? h("p", { className: "rounded-lg border border-dashed border-stone-800 px-4 py-6 text-center text-sm text-stone-400" }, "No skills match this filter.")
      : h(
          "ul",
          { className: "space-y-2" },
          shown.map((skill, index) =>
            h(SkillRow, {
              key: skill.id || `skill${index}`, skill, character, menuOpen: openMenuId === skill.id && Boolean(skill.id),
              onOpenMenu, actionsOf, onRunAction, onToggleExhausted, onRemoveClone, onRacialAction, counterOf,
            }),
          ),
        ),
  );
}
