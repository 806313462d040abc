// The condition tracker: apply and remove conditions, end them by a test or with Focus, mark
// the ones a potion gave, dismiss or restore effect texts and end warlock effects.
import { createElement as h, useState } from "react";
import { HeartPulse, X } from "lucide-react";
import { dismissActiveEffectText, restoreActiveEffectText } from "../../rules/items/consumableEffects.js";
import { addConsumableEntry, deactivateCondition, removeWarlockEffect, rollEndTest, spendFocusOnCondition, toggleCondition, toggleConsumableMark } from "../../rules/conditions/conditionRules.js";
import { playDiceSound } from "../../sound/diceSound.js";
import { useDialog } from "../shared/useDialog.js";
import { focusOf } from "../../rules/core/records.js";
import { confirmWith } from "../../rules/core/ask.js";
import { activeConditions, testResult } from "./activeConditions.js";
import { conditionList } from "./conditionList.js";
import { otherEffects, warlockEffects } from "./effectSections.js";

export function ConditionsModal({ character, isOpen, onClose, onUpdateCharacter, onAddRoll }) {
  const [query, setQuery] = useState("");
  const [category, setCategory] = useState("ALL");
  const [potionText, setPotionText] = useState("");
  const [lastTest, setLastTest] = useState(null);
  useDialog(Boolean(isOpen && character), "conditions", onClose);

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
      update(spendFocusOnCondition(character, name));
    },
    toggleMark: (name) => update(toggleConsumableMark(character, name)),
    dismiss: (text) => update(dismissActiveEffectText(character, text)),
    restore: (text) => update(restoreActiveEffectText(character, text)),
    addPotion: () => {
      const next = addConsumableEntry(character, potionText, confirmWith);
      if (!next) return;
      setPotionText("");
      update(next);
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
        "data-dialog": "conditions",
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
          "data-dialog-close": "",
          onClick: () => onClose?.(),
        },
        h(X, null),
      ),
    ),
  );
}
