// What the skill menu's buttons and the exhaust box do on the sheet: the rule answers, and this
// saves the record, logs the rolls, sends tests and attacks to the dice roller and opens dialogs.
import { tell } from "../../rules/core/ask.js";
import { rollDie } from "../../rules/core/dice.js";
import { focusOf, listOf } from "../../rules/core/records.js";
import { performAttributeTest } from "../../rules/core/rulesEngine.js";
import { attackList } from "../../rules/items/attacks.js";
import { defenseRollEntry, defenseRollLabel, displayedDefense, hasArmorAndShield } from "../../rules/sheet/defense.js";
import { canSkillExhaust, WILD_SHAPE_REFUSAL } from "../../rules/sheet/skills.js";
import { isWildShapeActive } from "../../rules/items/itemEffects.js";
import { removeClone } from "../../rules/skills/armyOfOne.js";
import { specialExhaustToggle } from "../../rules/skills/exhaustToggle.js";
import { performSkillAction } from "../../rules/skills/actions/perform.js";
import { applySkillAttack } from "../../rules/skills/skillAttack.js";
import { resolveSkillTest, skillDisplayName } from "../../rules/skills/skillTest.js";
import { recordHerbalTeaBatch } from "../../persistence/herbalTea.js";
import { playDiceSound } from "../../sound/diceSound.js";
import { divineMechlingHealing } from "../../rules/gadgets/gadgetActions.js";
import { exhaustSkillUse } from "../../rules/skills/exhaustSkill.js";
import { monkVibratingRoll } from "../../rules/skills/monkRolls.js";
import { sendAttackRoll } from "../equipment/AttacksPanel.js";

const DIALOG_MISSING = "This screen is not available here.";

// The rolls a skill's action asks the dice roller for: its test, its attack, a TN test, Defense.
function rollSenders(sheet) {
  const { character, effective, addRoll, route, sameCharacterNow, onOpenDiceRoller } = sheet;
  const id = character.id;
  // A roll runs after the dice roller's pause: it works on the record as it is by then.
  const current = () => sameCharacterNow(id);
  const skillIn = (record, skill) => listOf(record?.skills).find((s) => s?.id === skill.id) ?? skill;

  const rollSkillTest = (skill, request) => {
    route({
      label: skillDisplayName(skill) + (request.option ? ` · ${request.option}` : ""),
      tab: "attribute",
      attribute: request.attribute,
      mode: request.mode,
      action: () => {
        const now = current();
        if (!now) return;
        const outcome = resolveSkillTest(now, skillIn(now, skill), request);
        outcome.rolls.forEach(addRoll);
        if (outcome.character !== now) sheet.onUpdateCharacter(outcome.character);
        outcome.messages.forEach(tell);
      },
    });
  };

  const rollSkillAttack = (skill, request) => {
    const attack = attackList(character).find((a) => a.id === request.attackId);
    sendAttackRoll({
      character, effective, attack, mode: request.mode, note: request.source, route, addRoll, sameCharacterNow,
      onUpdateCharacter: sheet.onUpdateCharacter,
      after: (result, now) => {
        if (now) sheet.onUpdateCharacter(applySkillAttack(now, skillIn(now, skill), result, request.cost));
      },
    });
  };

  const rollTargetNumber = (skill, request) => {
    const label = `${skillDisplayName(skill)} (TN ${request.tn})`;
    route({
      label, tab: "tn", tn: request.tn, mode: request.mode,
      action: () => {
        const { result } = performAttributeTest("STR", request.tn, request.mode, label);
        const entry = { ...result, attributeTested: "TN" };
        addRoll(entry);
        const now = current();
        if (!now) return;
        const paid = request.cost > 0 ? { ...now, focus: Math.max(0, focusOf(now) - request.cost) } : now;
        if (request.mechling) {
          const healed = divineMechlingHealing(paid, entry);
          if (healed?.character && healed.character !== now) sheet.onUpdateCharacter(healed.character);
          if (healed?.message) tell(healed.message);
        } else if (paid !== now) sheet.onUpdateCharacter(paid);
      },
    });
  };

  const rollDefense = (record) => {
    const score = displayedDefense(record).score;
    const shielded = hasArmorAndShield(record);
    route({ label: defenseRollLabel(score), tab: "tn", tn: score, mode: "normal", action: () => addRoll(defenseRollEntry(score, rollDie(6), shielded)) });
  };

  const sendRequest = (skill, request, record) => {
    if (request.kind === "test") rollSkillTest(skill, request);
    else if (request.kind === "attack") rollSkillAttack(skill, request);
    else if (request.kind === "tn") rollTargetNumber(skill, request);
    else if (request.kind === "defense") rollDefense(record);
    else if (request.kind === "vibrating") monkVibratingRoll(record, request.action, addRoll, onOpenDiceRoller, playDiceSound);
  };
  return { rollSkillTest, sendRequest };
}

/**
 * The skill actions for one render of the sheet.
 * @param {object} sheet character, effective attributes, update, addRoll, route, sameCharacterNow,
 *   onUpdateCharacter, onOpenDiceRoller, openClassDialog
 */
export function skillActionHandlers(sheet) {
  const { character, effective, update, addRoll, onOpenDiceRoller } = sheet;
  const ctx = { effective, addRoll, onOpenDiceRoller };
  const { rollSkillTest, sendRequest } = rollSenders(sheet);

  // Every way of using a skill, menu or box, is refused here while transformed.
  const refusedInWildShape = () => {
    if (!isWildShapeActive(character)) return false;
    tell(WILD_SHAPE_REFUSAL);
    return true;
  };

  // Every rule a skill's use runs answers in one shape: { character, rolls, messages,
  // openDiceRoller, sound } and, by the use, a roll request, a dialog or a herbal tea's batch.
  const apply = (skill, answer) => {
    if (!answer) return;
    if (answer.dialog) {
      if (typeof sheet.openClassDialog === "function") sheet.openClassDialog(answer.dialog);
      else tell(DIALOG_MISSING);
      return;
    }
    if (answer.sound) playDiceSound();
    if (answer.character) update(answer.character);
    if (answer.teaBatch !== undefined) recordHerbalTeaBatch(String(character.id), answer.teaBatch);
    listOf(answer.rolls).forEach(addRoll);
    listOf(answer.messages).forEach(tell);
    if (answer.openDiceRoller) onOpenDiceRoller?.();
    if (answer.request) sendRequest(skill, answer.request, answer.character ?? character);
  };

  const toggleExhaust = (skill) => {
    if (refusedInWildShape()) return;
    const special = specialExhaustToggle(character, skill);
    if (special !== undefined) return apply(skill, special);
    apply(skill, exhaustSkillUse(character, skill, { effectiveAttrs: effective, canSkillExhaust }));
  };

  const runAction = (skill, action, mode = "normal") => {
    if (refusedInWildShape()) return;
    const outcome = performSkillAction(character, skill, action, mode, ctx);
    if (outcome?.toggle) return toggleExhaust(skill);
    apply(skill, outcome);
  };

  // A racial test comes as {attribute, mode, cost, label}: it is rolled as a skill test.
  const rollRacialTest = (skill, test) => rollSkillTest(skill, { attribute: test.attribute, mode: test.mode ?? "normal", cost: test.cost ?? 0 });

  return { runAction, toggleExhaust, rollSkillTest, rollRacialTest, removeClone: () => update(removeClone(character)) };
}
