// What the sheet's buttons do: each action answers in the one shape for the sheet's runner, or
// sends a roll to the dice roller, whose result goes to the runner too. Kept apart from the
// sheet's markup.

import { rollDie } from "../../rules/core/dice.js";
import { performAttributeTest } from "../../rules/core/rulesEngine.js";
import { testUnderConditions } from "../../rules/conditions/criticals.js";
import { focusOf } from "../../rules/core/records.js";
import { attributeTestLabel, focusAfterCritical } from "../../rules/sheet/attributes.js";
import { defenseRollEntry, defenseRollLabel } from "../../rules/sheet/defense.js";
import { editIdentity, identityProblem } from "../../rules/sheet/resources.js";
import { longRest, shortRest, shortRestCandidates } from "../../rules/sheet/rests.js";
import {
  exhaustedSkills, INVALID_SKILL_SELECTION, NO_EXHAUSTED_SKILLS, RECHARGE_FOCUS_COST,
  RECHARGE_NOT_ENOUGH_FOCUS, RECHARGE_QUESTION, rechargeOptionLabel, rechargeSkillWithFocus,
  spendFocus,
} from "../../rules/sheet/vitals.js";
import { LONG_REST, SHORT_REST } from "../../rules/character/history.js";
import { tell } from "../../rules/core/ask.js";

// Editing the name and the other identity fields.
function identityActions({ character, editing, setEditing, runner }) {
  const startEdit = (field) => {
    const value = typeof character[field] === "string" ? character[field] : "";
    setEditing({ field, draft: value, message: "" });
  };
  const saveEdit = () => {
    const next = editIdentity(character, editing.field, editing.draft);
    if (!next) {
      setEditing({ ...editing, message: identityProblem(editing.field, editing.draft) });
      return;
    }
    setEditing(null);
    if (next[editing.field] !== character[editing.field]) runner.update(next);
  };
  return { startEdit, saveEdit };
}

// Short and long rests.
function restActions({ character, rechargeChoice, setRechargeChoice, setShortRestOpen, runner }) {
  const openShortRest = () => {
    const candidates = shortRestCandidates(character);
    setRechargeChoice(candidates.length > 0 ? candidates[0].id : null);
    setShortRestOpen(true);
  };
  const confirmShortRest = () => {
    setShortRestOpen(false);
    const result = shortRest(character, rollDie(6), rechargeChoice);
    runner.apply({ character: result.character, rolls: [result.roll], sound: true }, { change: SHORT_REST });
  };
  const takeLongRest = () => {
    const result = longRest(character, rollDie(6));
    runner.apply({ character: result.character, rolls: [result.roll], messages: [result.message], sound: true }, { change: LONG_REST });
  };
  return { openShortRest, confirmShortRest, takeLongRest };
}

// Attribute tests, rolled in the dice roller.
function testActions({ character, effective, rollMode, runner, sameCharacterNow }) {
  const rollAttribute = (code) => {
    const score = effective[code];
    const mode = rollMode;
    const label = attributeTestLabel(code, score);
    const id = character.id;
    runner.route({
      label,
      tab: "attribute",
      attribute: code,
      mode,
      action: () => {
        const now = sameCharacterNow(id);
        const { result, awardFocus } = testUnderConditions(now ?? character, performAttributeTest(code, score, mode, label));
        const focused = awardFocus && now && focusOf(now) < 6 ? { ...now, focus: focusAfterCritical(now) } : undefined;
        runner.apply({ character: focused, rolls: [result] }, { from: now });
      },
    });
  };

  return { rollAttribute };
}

// Spending Focus, and recharging a skill with it.
function focusActions({ character, setFocusMenuOpen, runner }) {
  const spend = (option) => {
    setFocusMenuOpen(false);
    if (option.recharge) {
      rechargeFromMenu();
      return;
    }
    runner.update(spendFocus(character, option.amount, option.reason));
  };
  const rechargeFromMenu = () => {
    if (focusOf(character) < RECHARGE_FOCUS_COST) {
      tell(RECHARGE_NOT_ENOUGH_FOCUS);
      return;
    }
    const candidates = exhaustedSkills(character);
    if (candidates.length === 0) {
      tell(NO_EXHAUSTED_SKILLS);
      return;
    }
    // The rule lists the choices; the runner asks and hands back the position chosen.
    runner.run(([position]) => (position === undefined
      ? { question: { heading: RECHARGE_QUESTION, options: candidates.map(rechargeOptionLabel), invalid: INVALID_SKILL_SELECTION } }
      : { character: rechargeSkillWithFocus(character, candidates[position].id) }));
  };
  return { spend, rechargeFromMenu };
}

// The Defense roll.
function defenseActions({ defense, armorAndShield, runner }) {
  const rollDefense = () => {
    const score = defense.score;
    if (score <= 0) return;
    const shielded = armorAndShield;
    runner.route({
      label: defenseRollLabel(score),
      tab: "tn",
      tn: score,
      mode: "normal",
      action: () => runner.log(defenseRollEntry(score, rollDie(6), shielded)),
    });
  };
  return { rollDefense };
}

/**
 * The sheet's actions for one render.
 * @param {object} sheet what the render knows: the character and its derived numbers, the sheet's
 *   own dialog state with its setters, and the ways to update, log and route a roll
 */
export function sheetActions(sheet) {
  return {
    ...identityActions(sheet),
    ...restActions(sheet),
    ...testActions(sheet),
    ...focusActions(sheet),
    ...defenseActions(sheet),
  };
}
