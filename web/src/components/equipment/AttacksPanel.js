// The sheet's attacks: each attack with its attribute, damage and weapon category, the hand that
// holds it, and an attack roll with Disadvantage, Normal or Advantage.
import { createElement as h } from "react";
import { Swords } from "lucide-react";
import { attackAttribute, attackName, displayedAttacks, handOf, offHandName, rollAttack, weaponCategoryLabel } from "../../rules/items/attacks.js";
import { focusOf } from "../../rules/core/records.js";
import { focusAfterCritical } from "../../rules/sheet/attributes.js";
import { Panel } from "../sheet/ui.js";
import { BADGE, BADGE_ON } from "./ui.js";

const MODES = Object.freeze([
  { mode: "disadvantage", label: "Disadvantage" },
  { mode: "normal", label: "Normal" },
  { mode: "advantage", label: "Advantage" },
]);

const MODE_CLASSES = {
  disadvantage: "rounded-md border border-red-800 bg-red-950/50 px-2 py-1 text-xs font-semibold text-red-200 hover:bg-red-900/60",
  normal: "rounded-md border border-stone-600 bg-stone-800 px-2 py-1 text-xs font-semibold text-stone-200 hover:border-amber-500",
  advantage: "rounded-md border border-emerald-800 bg-emerald-950/50 px-2 py-1 text-xs font-semibold text-emerald-200 hover:bg-emerald-900/60",
};

/**
 * Sends an attack roll to the dice roller; a critical earns Focus as an attribute test does.
 * Once rolled, the roll and the new record go to `apply` (the sheet's runner) as one answer.
 * The skill actions that attack use the same roll: `after(result, now)` answers their record.
 */
export function sendAttackRoll({ character, effective, attack, mode, note, route, apply, sameCharacterNow, after }) {
  const attribute = attackAttribute(attack);
  const score = effective[attribute];
  const id = character.id;
  route({
    label: `${attackName(attack)} attack`,
    tab: "attribute",
    attribute,
    mode,
    action: () => {
      const { result, awardFocus } = rollAttack(attack, score, mode, note);
      const now = sameCharacterNow(id);
      let answer = {};
      if (typeof after === "function") answer = after(result, now) ?? {};
      else if (awardFocus && now && focusOf(now) < 6) answer = { character: { ...now, focus: focusAfterCritical(now) } };
      apply({ ...answer, rolls: [result] }, { from: now });
    },
  });
}

export function AttacksPanel({ character, effective, onRoll }) {
  const attacks = displayedAttacks(character);
  const off = offHandName(character);
  const shieldInOffHand = attacks.some((attack) => attack.isVirtualShieldAttack)
    && typeof character.offHandAttackId === "string" && character.offHandAttackId.startsWith("shield:");
  return h(
    Panel,
    { title: "Attacks", icon: Swords },
    shieldInOffHand ? h("p", { className: "mb-2 text-xs text-stone-400" }, `Off hand: ${off} (shield)`) : null,
    h(
      "ul",
      { className: "space-y-2" },
      attacks.map((attack) => {
        const hand = handOf(character, attack);
        const attribute = attackAttribute(attack);
        return h(
          "li",
          { key: attack.id, className: "rounded-xl border border-stone-800 bg-stone-800/40 p-3", "data-attack": attackName(attack) },
          h(
            "div",
            { className: "flex flex-wrap items-center gap-1.5" },
            h("span", { className: "font-semibold text-stone-100" }, attackName(attack)),
            hand ? h("span", { className: BADGE_ON }, hand === "main" ? "Main hand" : "Off hand") : null,
            h("span", { className: BADGE }, `${attribute} ${effective[attribute]}`),
            h("span", { className: BADGE }, weaponCategoryLabel(attack)),
          ),
          h("p", { className: "mt-1 text-xs text-stone-400" }, `Damage: ${attack.damageType || "Normal (Silver on Crit)"}${attack.special ? ` · ${attack.special}` : ""}`),
          // A shield without Shield bash can be held but not swung.
          attack.isVirtualShieldAttack && !attack.name.endsWith("(Shield attack)") ? null : h(
            "div",
            { className: "mt-2 flex flex-wrap gap-1.5", role: "group", "aria-label": `Roll ${attackName(attack)} attack` },
            MODES.map((entry) =>
              h("button", { key: entry.mode, type: "button", className: MODE_CLASSES[entry.mode], onClick: () => onRoll(attack, entry.mode) }, entry.label),
            ),
          ),
        );
      }),
    ),
  );
}
