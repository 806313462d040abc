// What the skill menu's buttons and the exhaust box do on the sheet: the rule answers, and the
// sheet's one runner applies it; tests and attacks go to the dice roller first, and what they
// answer once rolled is applied the same way.
import { rollDie } from "../../rules/core/dice.js";
import { focusOf, listOf } from "../../rules/core/records.js";
import { performAttributeTest } from "../../rules/core/rulesEngine.js";
import { attackList } from "../../rules/items/attacks.js";
import { defenseRollEntry, defenseRollLabel, displayedDefense, hasArmorAndShield } from "../../rules/sheet/defense.js";
import { canSkillExhaust } from "../../rules/sheet/skills.js";
import { removeClone } from "../../rules/skills/armyOfOne.js";
import { specialExhaustToggle } from "../../rules/skills/exhaustToggle.js";
import { performSkillAction } from "../../rules/skills/actions/perform.js";
import { applySkillAttack } from "../../rules/skills/skillAttack.js";
import { resolveSkillTest, skillDisplayName } from "../../rules/skills/skillTest.js";
import { divineMechlingHealing } from "../../rules/gadgets/gadgetActions.js";
import { exhaustSkillUse } from "../../rules/skills/exhaustSkill.js";
import { vibratingPalmRoll } from "../../rules/skills/monkRolls.js";
import { sendAttackRoll } from "../equipment/AttacksPanel.js";

// The rolls a skill's action asks the dice roller for: its test, its attack, a TN test, Defense.
function rollSenders(sheet) {
  const { character, effective, runner, sameCharacterNow } = sheet;
  const { apply, route } = runner;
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
        apply(resolveSkillTest(now, skillIn(now, skill), request), { from: now });
      },
    });
  };

  const rollSkillAttack = (skill, request) => {
    const attack = attackList(character).find((a) => a.id === request.attackId);
    sendAttackRoll({
      character, effective, attack, mode: request.mode, note: request.source, route, apply, sameCharacterNow,
      after: (result, now) => (now ? { character: applySkillAttack(now, skillIn(now, skill), result, request.cost) } : {}),
    });
  };

  const rollTargetNumber = (skill, request) => {
    const label = `${skillDisplayName(skill)} (TN ${request.tn})`;
    route({
      label, tab: "tn", tn: request.tn, mode: request.mode,
      action: () => {
        const { result } = performAttributeTest("STR", request.tn, request.mode, label);
        const entry = { ...result, attributeTested: "TN" };
        const now = current();
        if (!now) return apply({ rolls: [entry] });
        const paid = request.cost > 0 ? { ...now, focus: Math.max(0, focusOf(now) - request.cost) } : now;
        if (!request.mechling) return apply({ character: paid, rolls: [entry] }, { from: now });
        const healed = divineMechlingHealing(paid, entry);
        return apply({ character: healed?.character, rolls: [entry], messages: healed?.message ? [healed.message] : [] }, { from: now });
      },
    });
  };

  const rollDefense = (record) => {
    const score = displayedDefense(record).score;
    const shielded = hasArmorAndShield(record);
    route({ label: defenseRollLabel(score), tab: "tn", tn: score, mode: "normal", action: () => apply({ rolls: [defenseRollEntry(score, rollDie(6), shielded)] }) });
  };

  const sendRequest = (skill, request, record) => {
    if (request.kind === "test") rollSkillTest(skill, request);
    else if (request.kind === "attack") rollSkillAttack(skill, request);
    else if (request.kind === "tn") rollTargetNumber(skill, request);
    else if (request.kind === "defense") rollDefense(record);
    else if (request.kind === "vibrating") apply(vibratingPalmRoll(record, request.action));
  };
  return { rollSkillTest, sendRequest };
}

/**
 * The skill actions for one render of the sheet.
 * @param {object} sheet the character, its effective attributes, the sheet's runner
 *   (`sheetRunner`) and `sameCharacterNow` (the record a later roll should change)
 */
export function skillActionHandlers(sheet) {
  const { character, effective, runner } = sheet;
  const ctx = { effective };
  const { rollSkillTest, sendRequest } = rollSenders(sheet);

  const boxAnswer = (skill, answers) => {
    const special = specialExhaustToggle(character, skill, Date.now(), answers);
    if (special !== undefined) return special;
    return exhaustSkillUse(character, skill, { effectiveAttrs: effective, canSkillExhaust, answers });
  };

  // Every way of using a skill, menu or box, goes through the runner's `use`: refused while
  // transformed, its questions asked, its answer applied.
  const toggleExhaust = (skill) => runner.use((answers) => boxAnswer(skill, answers));

  const runAction = (skill, action, mode = "normal") => {
    const answer = runner.use((answers) => {
      const outcome = performSkillAction(character, skill, action, mode, { ...ctx, answers });
      // The same use as ticking the skill's exhaust box.
      return outcome?.toggle ? boxAnswer(skill, answers) : outcome;
    });
    if (answer?.request && !answer.dialog) sendRequest(skill, answer.request, answer.character ?? character);
  };

  // A racial test comes as {attribute, mode, cost, label}: it is rolled as a skill test.
  const rollRacialTest = (skill, test) => rollSkillTest(skill, { attribute: test.attribute, mode: test.mode ?? "normal", cost: test.cost ?? 0 });

  return { runAction, toggleExhaust, rollSkillTest, rollRacialTest, removeClone: () => runner.update(removeClone(character)) };
}
