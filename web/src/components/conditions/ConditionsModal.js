// The condition tracker: apply and remove conditions, end them by a test or with Focus, mark
// the ones a potion gave, dismiss or restore effect texts and end warlock effects.
import { createElement as h, useState } from "react";
import { Dices, HeartPulse, Search, Sparkles, X } from "lucide-react";
import { findCondition } from "../../data/conditions.js";
import { dismissActiveEffectText, restoreActiveEffectText } from "../../rules/items/consumableEffects.js";
import {
  CATEGORY_FILTERS,
  addConsumableEntry,
  deactivateCondition,
  endTestOptions,
  filterConditions,
  focusOption,
  isConditionActive,
  isMarkedConsumable,
  removeWarlockEffect,
  rollEndTest,
  spendFocusOnCondition,
  toggleCondition,
  toggleConsumableMark,
  warlockEffectName,
} from "../../rules/conditions/conditionRules.js";
import { playDiceSound } from "../../sound/diceSound.js";
import { modeText, rollTone } from "../../rules/core/diceRoller.js";
import { getDisplayActiveEffectTexts } from "../../rules/items/itemEffects.js";
import { useEscapeKey } from "../shared/useEscapeKey.js";
import { focusOf } from "../../rules/core/records.js";
import { confirmWith, tell } from "../../rules/core/ask.js";

// Literal class strings: the stylesheet build only sees whole names.
const CATEGORY_CHIP = {
  Harmful: "rounded-full border border-red-800 bg-red-950/60 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-red-200",
  Beneficial: "rounded-full border border-emerald-800 bg-emerald-950/60 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-emerald-200",
  Sense: "rounded-full border border-sky-800 bg-sky-950/60 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-sky-200",
  State: "rounded-full border border-violet-800 bg-violet-950/60 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-violet-200",
  Other: "rounded-full border border-stone-700 bg-stone-800 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-stone-300",
};

const FILTER_BUTTON = {
  on: "rounded-lg bg-amber-600 px-3 py-1.5 text-xs font-bold text-stone-950",
  off: "rounded-lg border border-stone-700 bg-stone-800 px-3 py-1.5 text-xs font-semibold text-stone-300 hover:border-amber-600 hover:text-amber-200",
};

const ROW_CLASSES = {
  on: "flex w-full flex-col gap-1 rounded-xl border-2 border-amber-500 bg-amber-950/40 p-3 text-left hover:border-amber-400",
  off: "flex w-full flex-col gap-1 rounded-xl border-2 border-stone-800 bg-stone-800/50 p-3 text-left hover:border-stone-600",
};

const RESULT_CLASSES = {
  critical: "rounded-xl border border-amber-400 bg-amber-950/50 p-3",
  success: "rounded-xl border border-emerald-500 bg-emerald-950/50 p-3",
  failure: "rounded-xl border border-red-500 bg-red-950/50 p-3",
  neutral: "rounded-xl border border-stone-600 bg-stone-800/60 p-3",
};

const SMALL_BUTTON =
  "rounded-lg border border-stone-600 bg-stone-800 px-2.5 py-1 text-xs font-semibold text-stone-200 hover:border-amber-500 hover:text-amber-100";
const TEST_BUTTON =
  "inline-flex items-center gap-1 rounded-lg border border-sky-700 bg-sky-950/60 px-2.5 py-1 text-xs font-semibold text-sky-100 hover:bg-sky-900";
const FOCUS_BUTTON =
  "rounded-lg border border-violet-700 bg-violet-950/60 px-2.5 py-1 text-xs font-semibold text-violet-100 hover:bg-violet-900";
const POTION_BUTTON = {
  on: "rounded-lg border border-fuchsia-500 bg-fuchsia-900/50 px-2.5 py-1 text-xs font-semibold text-fuchsia-100",
  off: "rounded-lg border border-stone-700 bg-stone-900 px-2.5 py-1 text-xs font-semibold text-stone-400 hover:border-fuchsia-600 hover:text-fuchsia-200",
};


/** Props: character, isOpen, onClose, onUpdateCharacter, onAddRoll. */
export function ConditionsModal({ character, isOpen, onClose, onUpdateCharacter, onAddRoll }) {
  const [query, setQuery] = useState("");
  const [category, setCategory] = useState("ALL");
  const [potionText, setPotionText] = useState("");
  const [lastTest, setLastTest] = useState(null);
  useEscapeKey(Boolean(isOpen && character), onClose);

  if (!isOpen || !character) return null;

  const update = (next) => {
    if (next && next !== character) onUpdateCharacter?.(next);
  };

  const actions = {
    toggle: (name) => update(toggleCondition(character, name, confirmWith)),
    remove: (name) => update(deactivateCondition(character, name)),
    test: (name, option) => {
      playDiceSound();
      const outcome = rollEndTest(character, name, option.attribute, option.mode);
      if (!outcome) return;
      onAddRoll?.(outcome.roll);
      setLastTest({ characterId: character.id, name, roll: outcome.roll });
      update(outcome.character);
    },
    spendFocus: (name) => {
      const outcome = spendFocusOnCondition(character, name);
      if (outcome.message) tell(outcome.message);
      else update(outcome.character);
    },
    toggleMark: (name) => update(toggleConsumableMark(character, name)),
    dismiss: (text) => update(dismissActiveEffectText(character, text)),
    restore: (text) => update(restoreActiveEffectText(character, text)),
    addPotion: () => {
      const outcome = addConsumableEntry(character, potionText, confirmWith);
      if (!outcome) return;
      if (outcome.message) {
        tell(outcome.message);
        return;
      }
      setPotionText("");
      update(outcome.character);
    },
    setPotionText,
    removeWarlock: (index) => update(removeWarlockEffect(character, index)),
    setQuery,
    setCategory,
  };

  return h(
    "div",
    {
      className: "fixed inset-0 z-50 flex items-center justify-center bg-black/75 p-4 backdrop-blur-sm",
      onClick: (event) => {
        if (event.target === event.currentTarget) onClose?.();
      },
    },
    h(
      "div",
      {
        className:
          "flex max-h-[94vh] w-full max-w-6xl flex-col overflow-hidden rounded-2xl border border-stone-700 bg-stone-900 text-stone-100 shadow-2xl shadow-black/60",
        role: "dialog",
        "aria-modal": "true",
        "aria-label": "Conditions",
      },
      header(character, onClose),
      h(
        "div",
        // Side by side, each column scrolls on its own; stacked, the whole body scrolls.
        { className: "grid min-h-0 flex-1 gap-5 overflow-y-auto p-5 md:grid-cols-2 md:grid-rows-[minmax(0,1fr)] md:overflow-hidden" },
        h(
          "section",
          { className: "flex min-w-0 flex-col gap-5 md:min-h-0 md:overflow-y-auto md:pr-1" },
          lastTest && lastTest.characterId === character.id ? testResult(lastTest) : null,
          activeConditions(character, actions),
          otherEffects(character, potionText, actions),
          warlockEffects(character, actions),
        ),
        h("section", { className: "flex min-w-0 flex-col gap-3 md:min-h-0" }, conditionList(character, query, category, actions)),
      ),
    ),
  );
}

export default ConditionsModal;

function header(character, onClose) {
  const maxFocus = Number.isFinite(character.maxFocus) ? character.maxFocus : 6;
  return h(
    "div",
    { className: "flex items-center justify-between gap-4 border-b border-stone-800 bg-stone-950/60 px-5 py-3" },
    h(
      "div",
      { className: "flex min-w-0 items-center gap-3" },
      h(HeartPulse, { className: "text-3xl text-amber-400" }),
      h(
        "div",
        { className: "min-w-0" },
        h("h2", { className: "text-xl font-bold tracking-wide text-amber-100" }, "Conditions"),
        h("p", { className: "truncate text-sm text-stone-400" }, character.name || "Unnamed character"),
      ),
    ),
    h(
      "div",
      { className: "flex items-center gap-4" },
      h(
        "div",
        { className: "rounded-xl border border-violet-700 bg-violet-950/50 px-4 py-1.5 text-center" },
        h("p", { className: "text-[11px] font-semibold uppercase tracking-widest text-violet-300" }, "Focus"),
        h("p", { className: "text-2xl font-black leading-tight text-violet-100", "data-focus": "" }, `${focusOf(character)} / ${maxFocus}`),
      ),
      h(
        "button",
        {
          type: "button",
          className: "rounded-lg p-2 text-2xl text-stone-400 hover:bg-stone-800 hover:text-stone-100",
          title: "Close",
          "aria-label": "Close conditions",
          onClick: () => onClose?.(),
        },
        h(X, null),
      ),
    ),
  );
}

function sectionTitle(text, extra) {
  return h(
    "div",
    { className: "flex items-center justify-between gap-2" },
    h("h3", { className: "text-sm font-bold uppercase tracking-widest text-amber-200/80" }, text),
    extra ?? null,
  );
}

function categoryChip(name) {
  const condition = findCondition(name);
  const category = condition?.category ?? "Other";
  return h("span", { className: CATEGORY_CHIP[category] ?? CATEGORY_CHIP.Other }, condition ? category : "Custom");
}

function testResult({ name, roll }) {
  const tone = rollTone(roll);
  return h(
    "div",
    { className: RESULT_CLASSES[tone], "data-end-test-result": tone },
    h(
      "div",
      { className: "flex items-center justify-between gap-3" },
      h("p", { className: "text-sm font-bold text-stone-100" }, roll.label),
      h("span", { className: "text-3xl font-black text-stone-100" }, String(roll.total)),
    ),
    h("p", { className: "mt-1 text-sm text-stone-200" }, roll.details),
    roll.isSuccess ? h("p", { className: "mt-1 text-xs font-semibold text-emerald-300" }, `${name} has ended.`) : null,
  );
}

function activeConditions(character, actions) {
  const names = Array.isArray(character.activeConditions) ? character.activeConditions : [];
  return h(
    "div",
    { className: "flex flex-col gap-2", "data-active-conditions": "" },
    sectionTitle("Active conditions", h("span", { className: "text-xs text-stone-500" }, String(names.length))),
    names.length === 0
      ? h("p", { className: "rounded-xl border border-dashed border-stone-700 p-4 text-sm text-stone-500" }, "No active conditions. Pick one from the list to apply it.")
      : names.map((name) => activeConditionRow(character, name, actions)),
  );
}

function activeConditionRow(character, name, actions) {
  const tests = endTestOptions(character, name);
  const focus = focusOption(character, name);
  const marked = isMarkedConsumable(character, name);
  return h(
    "div",
    { key: name, className: "rounded-xl border border-stone-700 bg-stone-800/70 p-3", "data-active-condition": name },
    h(
      "div",
      { className: "flex items-center justify-between gap-2" },
      h(
        "div",
        { className: "flex min-w-0 flex-wrap items-center gap-2" },
        h("span", { className: "text-base font-bold text-stone-100" }, name),
        categoryChip(name),
      ),
      h(
        "button",
        {
          type: "button",
          className: "rounded-lg px-2 py-1 text-lg text-stone-400 hover:bg-red-900/60 hover:text-red-100",
          title: `Remove ${name}`,
          "aria-label": `Remove ${name}`,
          onClick: () => actions.remove(name),
        },
        h(X, null),
      ),
    ),
    h(
      "div",
      { className: "mt-2 flex flex-wrap items-center gap-2" },
      tests.map((option) =>
        h(
          "button",
          {
            key: option.key,
            type: "button",
            className: TEST_BUTTON,
            "data-end-test": option.key,
            title: `Roll ${option.attribute} to end ${name}`,
            onClick: () => actions.test(name, option),
          },
          h(Dices, null),
          option.label ?? `${option.attribute} test (${modeText(option.mode)})`,
        ),
      ),
      focus
        ? h(
            "button",
            { type: "button", className: FOCUS_BUTTON, "data-focus-end": "", onClick: () => actions.spendFocus(name) },
            focus.label,
          )
        : null,
      h(
        "button",
        {
          type: "button",
          className: marked ? POTION_BUTTON.on : POTION_BUTTON.off,
          "aria-pressed": marked ? "true" : "false",
          title: marked ? "Ends at the next long rest; click to unmark" : "Mark as a potion effect that ends at the next long rest",
          onClick: () => actions.toggleMark(name),
        },
        marked ? "Potion · Long Rest" : "Potion?",
      ),
    ),
  );
}

function otherEffects(character, potionText, actions) {
  const texts = getDisplayActiveEffectTexts(character);
  const dismissed = Array.isArray(character.dismissedActiveEffectTexts) ? character.dismissedActiveEffectTexts : [];
  return h(
    "div",
    { className: "flex flex-col gap-2", "data-other-effects": "" },
    sectionTitle("Other active effects"),
    texts.length === 0
      ? h("p", { className: "text-sm text-stone-500" }, "No item or potion effects are active.")
      : h(
          "ul",
          { className: "flex flex-col gap-1.5" },
          texts.map((text) =>
            h(
              "li",
              { key: text, className: "flex items-start justify-between gap-2 rounded-lg border border-stone-700 bg-stone-800/60 px-3 py-2 text-sm text-stone-200" },
              h("span", { className: "min-w-0 break-words" }, text),
              h(
                "button",
                {
                  type: "button",
                  className: "shrink-0 rounded px-1.5 text-stone-400 hover:bg-stone-700 hover:text-stone-100",
                  title: "Dismiss this effect",
                  "aria-label": `Dismiss ${text}`,
                  onClick: () => actions.dismiss(text),
                },
                "×",
              ),
            ),
          ),
        ),
    dismissed.length > 0
      ? h(
          "div",
          { className: "flex flex-wrap gap-1.5" },
          dismissed.map((text) =>
            h("button", { key: text, type: "button", className: SMALL_BUTTON, onClick: () => actions.restore(text) }, `Restore: ${text}`),
          ),
        )
      : null,
    h(
      "div",
      { className: "mt-1 flex gap-2" },
      h("input", {
        type: "text",
        name: "potion-effect",
        value: potionText,
        placeholder: "Potion effect or Condition",
        "aria-label": "Potion effect or Condition",
        className:
          "min-w-0 flex-1 rounded-lg border border-stone-700 bg-stone-950 px-3 py-2 text-sm text-stone-100 placeholder:text-stone-500 focus:border-amber-500 focus:outline-none",
        onChange: (event) => actions.setPotionText(event.target.value),
        onKeyDown: (event) => {
          if (event.key === "Enter") {
            event.preventDefault();
            actions.addPotion();
          }
        },
      }),
      h(
        "button",
        {
          type: "button",
          className: "shrink-0 rounded-lg bg-fuchsia-700 px-3 py-2 text-sm font-semibold text-white hover:bg-fuchsia-600",
          onClick: actions.addPotion,
        },
        "Add consumable effect",
      ),
    ),
  );
}

function warlockEffects(character, actions) {
  const effects = Array.isArray(character.warlockEffects) ? character.warlockEffects : [];
  if (effects.length === 0) return null;
  return h(
    "div",
    { className: "flex flex-col gap-2", "data-warlock-effects": "" },
    sectionTitle("Special effects"),
    effects.map((effect, index) =>
      h(
        "div",
        {
          key: effect?.id ? String(effect.id) : String(index),
          className: "flex items-center justify-between gap-2 rounded-lg border border-violet-800 bg-violet-950/40 px-3 py-2 text-sm text-violet-100",
        },
        h("span", { className: "flex min-w-0 items-center gap-2" }, h(Sparkles, null), warlockEffectName(effect)),
        h(
          "button",
          {
            type: "button",
            className: "shrink-0 rounded px-1.5 text-violet-300 hover:bg-violet-900 hover:text-white",
            title: `End ${warlockEffectName(effect)}`,
            "aria-label": `End ${warlockEffectName(effect)}`,
            onClick: () => actions.removeWarlock(index),
          },
          "×",
        ),
      ),
    ),
  );
}

function endingHint(condition) {
  const parts = [];
  if (condition.testAttributeToEnd) parts.push(`${condition.testAttributeToEnd} test${condition.testDisadvantage ? " (DIS)" : ""}`);
  if (condition.canEndWithFocus) parts.push(`${condition.canEndWithFocus} Focus`);
  return parts.join(" · ");
}

function conditionList(character, query, category, actions) {
  const conditions = filterConditions(query, category);
  return [
    sectionTitle("All conditions", h("span", { className: "text-xs text-stone-500" }, `${conditions.length} shown`)),
    h(
      "div",
      { className: "flex items-center gap-2 rounded-lg border border-stone-700 bg-stone-950 px-3" },
      h(Search, { className: "text-stone-500" }),
      h("input", {
        type: "search",
        name: "condition-search",
        value: query,
        placeholder: "Search conditions...",
        "aria-label": "Search conditions",
        className: "min-w-0 flex-1 bg-transparent py-2 text-sm text-stone-100 placeholder:text-stone-500 focus:outline-none",
        onChange: (event) => actions.setQuery(event.target.value),
      }),
    ),
    h(
      "div",
      { className: "flex flex-wrap gap-1.5", "data-category-filter": "" },
      CATEGORY_FILTERS.map((name) =>
        h(
          "button",
          {
            key: name,
            type: "button",
            className: name === category ? FILTER_BUTTON.on : FILTER_BUTTON.off,
            "aria-pressed": name === category ? "true" : "false",
            onClick: () => actions.setCategory(name),
          },
          name,
        ),
      ),
    ),
    conditions.length === 0
      ? h("p", { className: "text-sm text-stone-500" }, "No condition matches that search.")
      : h(
          "div",
          { className: "flex flex-col gap-2 md:min-h-0 md:flex-1 md:overflow-y-auto md:pr-1", "data-condition-list": "" },
          conditions.map((condition) => {
            const active = isConditionActive(character, condition.name);
            const hint = endingHint(condition);
            return h(
              "button",
              {
                key: condition.name,
                type: "button",
                className: active ? ROW_CLASSES.on : ROW_CLASSES.off,
                "aria-pressed": active ? "true" : "false",
                "data-condition": condition.name,
                title: active ? `Remove ${condition.name}` : `Apply ${condition.name}`,
                onClick: () => actions.toggle(condition.name),
              },
              h(
                "span",
                { className: "flex w-full flex-wrap items-center gap-2" },
                h("span", { className: active ? "text-sm font-bold text-amber-100" : "text-sm font-bold text-stone-100" }, condition.name),
                h("span", { className: CATEGORY_CHIP[condition.category] }, condition.category),
                hint ? h("span", { className: "text-[11px] text-stone-400" }, hint) : null,
                h("span", { className: active ? "ml-auto text-xs font-bold text-amber-300" : "ml-auto text-xs text-stone-500" }, active ? "Active" : "Apply"),
              ),
              h("span", { className: "line-clamp-2 text-xs leading-snug text-stone-400" }, condition.description),
            );
          }),
        ),
  ];
}
