// Effect texts from items and potions, and the warlock's running effects.
import { createElement as h } from "react";
import { Sparkles } from "lucide-react";
import { warlockEffectName } from "../../rules/conditions/conditionRules.js";
import { getDisplayActiveEffectTexts } from "../../rules/items/itemEffects.js";
import { SMALL_BUTTON, sectionTitle } from "./ui.js";
import { listOf } from "../../rules/core/records.js";

export function otherEffects(character, potionText, actions) {
  const texts = getDisplayActiveEffectTexts(character);
  const dismissed = listOf(character.dismissedActiveEffectTexts);
  return h(
    "div",
    { className: "flex flex-col gap-2", "data-other-effects": "" },
    sectionTitle("Other active effects"),
    texts.length === 0
      ? h("p", { className: "text-sm text-stone-400" }, "No item or potion effects are active.")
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
          "min-w-0 flex-1 rounded-lg border border-stone-700 bg-stone-950 px-3 py-2 text-sm text-stone-100 placeholder:text-stone-400 focus:border-amber-500 focus:outline-none",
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

export function warlockEffects(character, actions) {
  const effects = listOf(character.warlockEffects);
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
