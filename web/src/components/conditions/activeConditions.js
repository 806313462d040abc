// The conditions the character has now, each with its ways to end.
import { createElement as h } from "react";
import { Dices, X } from "lucide-react";
import { findCondition } from "../../data/conditions.js";
import { endTestOptions, focusOption, isMarkedConsumable } from "../../rules/conditions/conditionRules.js";
import { modeText, rollTone } from "../../rules/dice/diceRoller.js";
import {
  CATEGORY_CHIP,
  FOCUS_BUTTON,
  POTION_BUTTON,
  RESULT_CLASSES,
  TEST_BUTTON,
  sectionTitle,
} from "./ui.js";
import { listOf } from "../../rules/core/records.js";

function categoryChip(name) {
  const condition = findCondition(name);
  const category = condition?.category ?? "Other";
  return h("span", { className: CATEGORY_CHIP[category] ?? CATEGORY_CHIP.Other }, condition ? category : "Custom");
}

export function testResult({ name, roll }) {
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

export function activeConditions(character, actions) {
  const names = listOf(character.activeConditions);
  return h(
    "div",
    { className: "flex flex-col gap-2", "data-active-conditions": "" },
    sectionTitle("Active conditions", h("span", { className: "text-xs text-stone-400" }, String(names.length))),
    names.length === 0
      ? h("p", { className: "rounded-xl border border-dashed border-stone-700 p-4 text-sm text-stone-400" }, "No active conditions. Pick one from the list to apply it.")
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
