// The action menu of one owned skill: its tests, attacks, uses and recharges, built by the first
// rule that matches. An action is a small record with the fields of a skill record's menu rows:
// `kind`, `label`, `cost` (Focus) and by kind `attribute`, `range` (attack kind) with `attack` (the
// chosen attack), `tn`, `target` (the skill it recharges), `cloneDamage`, `days`.
import {
  ARMY_OF_ONE_OPTIONS, NO_OWN_TEST_SKILLS, RECHARGE_OTHER, REALIGNED_RACIAL_GRANTS, SKILL_RECORDS,
} from "../../../data/skillActions.js";
import { attackAttribute, attackForKind, attackList, attackName } from "../../items/attacks.js";
import { listOf, ownsSkill } from "../../core/records.js";
import { isAdaptablePick } from "../../character/racialRules.js";
import { hasCriticalFocusFlag, hasRechargeFlag, skillTestAttribute } from "../skillText.js";
import { hasExhaustToggle } from "../../sheet/skills.js";
import { boxUseAction, poisonDoseActions } from "../exhaustBox.js";
import { gadgetSkillActions } from "../../gadgets/gadgetActions.js";
import { monkActionList } from "../monk.js";

const use = (label, cost) => ({ kind: "use", label, cost });
// Rows of the frozen tables, as records the caller may keep.
const copy = (row) => ({ ...row });
const recordOf = (skill) => SKILL_RECORDS[skill.name] ?? {};

const focusCostOr1 = (skill) => (Number.isInteger(skill.focusCost) && skill.focusCost >= 0 ? skill.focusCost : 1);
const isFocusSkill = (skill) => listOf(skill.typeTags).includes("Focus");

// Descriptions repeat across renders and characters; each is read once.
const factsByDescription = new Map();
function descriptionFacts(description) {
  const key = String(description ?? "");
  let facts = factsByDescription.get(key);
  if (!facts) {
    facts = { test: skillTestAttribute(key), recharge: hasRechargeFlag(key), critical: hasCriticalFocusFlag(key) };
    factsByDescription.set(key, facts);
  }
  return facts;
}

/** The attribute of the skill's own test as the sheet offers it, or null. */
export function ownTestAttribute(skill) {
  if (!skill || NO_OWN_TEST_SKILLS.includes(skill.name)) return null;
  return descriptionFacts(skill.description).test;
}

function isRealignedGrant(character, skill) {
  const race = REALIGNED_RACIAL_GRANTS[skill.name];
  return race !== undefined && (skill.raceSource === race || character?.race === race);
}

// The one attack the kind selects, plus for "Lunge" and "Parry" one melee attack per attribute.
function attackActions(character, skill, { range, cost, anyMelee }) {
  const chosen = attackForKind(character, range);
  const candidates = chosen ? [chosen] : [];
  if (anyMelee) {
    for (const attack of attackList(character)) {
      if (attack.isMelee === false) continue;
      if (candidates.some((other) => attackAttribute(other) === attackAttribute(attack))) continue;
      candidates.push(attack);
    }
  }
  const shown = range.charAt(0).toUpperCase() + range.slice(1);
  if (candidates.length === 0) return [{ kind: "attack", label: `${shown} attack`, cost, range }];
  return candidates.map((attack) => ({
    kind: "attack",
    label: `${shown} attack · ${attackName(attack)}`,
    cost,
    range,
    attribute: attackAttribute(attack),
    attack: { attackId: attack.id, source: attackName(attack) },
  }));
}

export function dragonWaveActions() {
  return [1, 2, 3, 4, 5, 6].map((cost) => ({ kind: "test", label: cost === 1 ? "Silver" : `Mixed Silver + ${cost - 1}d6`, attribute: "WIS", cost }));
}

// The special skills that have one fixed menu; undefined for every other skill.
function fixedMenu(character, skill) {
  const { name } = skill;
  if (name === "Play dead" && ownsSkill(character, "Dramatic fall")) return [use("Use", 0)];
  if (skill.isGadgetFunction && skill.functionId === "arcane_battery") return [use("Use", 0)];
  if (skill.isGadgetFunction && skill.functionId === "dart_amplifier") return [use("Use", 1)];
  if ((name === "Arcane battery" || name === "Dart amplifier") && !skill.isGadgetFunction) return [];
  if (name === "Battle surgery" || name === "Flesh implant" || name === "Gadget sacrifice") return [use("Use", 0)];
  if (name === "Life unbound") return [use("Use", 1)];
  if (name === "Doomsayer") return [{ kind: "test", label: "Shadowbolt", attribute: "CHA", cost: 0 }];
  if (name === "Wild shape") return [use("Transform", 1)];
  if (name === "Army of one") return ARMY_OF_ONE_OPTIONS.map(copy);
  if (skill.origin === "Race" && !isRealignedGrant(character, skill) && !isAdaptablePick(character, skill)) return [];
  if (skill.isGadgetFunction) {
    const gadget = listOf(gadgetSkillActions(character, skill));
    if (gadget.length > 0) return gadget;
  }
  return undefined;
}

function testOptions(character, skill) {
  const options = recordOf(skill).tests?.map(copy);
  if (!options) return null;
  // A racial bolt is bound to the element of its bearer.
  if (skill.name === "Elemental bolt" && skill.origin === "Race" && skill.damageType) {
    return options.filter((option) => option.label === skill.damageType);
  }
  return options;
}

/**
 * The actions of one skill entry for this character, in menu order.
 * @param {object} character
 * @param {object} skill an entry of character.skills
 */
export function buildSkillActions(character, skill) {
  if (!skill || typeof skill !== "object") return [];
  const fixed = fixedMenu(character, skill);
  if (fixed !== undefined) return fixed;

  const focus = isFocusSkill(skill);
  let actions = [];
  const record = recordOf(skill);
  if (record.attack) actions.push(...attackActions(character, skill, record.attack));
  actions.push(...listOf(record.fixed).map(copy));
  const options = testOptions(character, skill);
  if (options) actions.push(...options);
  if (skill.name === "Dragon wave") actions.push(...dragonWaveActions());
  if (actions.length === 0) {
    const attribute = ownTestAttribute(skill);
    if (attribute) actions.push({ kind: "test", label: "Test", attribute, cost: focus ? focusCostOr1(skill) : 0 });
    else if (focus) actions.push(use("Use", focusCostOr1(skill)));
    else if (hasExhaustToggle(skill) && boxUseAction(skill)) actions.push(boxUseAction(skill));
  }
  if (record.uses) actions = record.uses.map(copy);

  const facts = descriptionFacts(skill.description);
  if (skill.exhausted === true && facts.recharge) actions.push({ kind: "recharge", label: "Recharge", cost: focusCostOr1(skill) });
  if (facts.critical) actions.push(use("Critical effect", 1));
  actions.push(...poisonDoseActions(skill));
  const other = RECHARGE_OTHER[skill.name];
  if (other) actions.push({ kind: "rechargeOther", label: `Recharge ${other}`, cost: 1, target: other });

  return listOf(monkActionList(skill, actions));
}
