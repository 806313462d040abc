// The action menu of one owned skill: its tests, attacks, uses and recharges, built by the first
// rule that matches. An action is a small record: `k` kind, `l` label, `c` Focus cost, and by kind
// `a` attribute, `r` attack kind with `o` attack option, `tn`, `t` target skill, `cloneDamage`, `days`.
import {
  ANY_MELEE_ATTACK_SKILLS, ARMY_OF_ONE_OPTIONS, FIXED_USES, NO_OWN_TEST_SKILLS, RECHARGE_OTHER,
  REALIGNED_RACIAL_GRANTS, SKILL_ATTACKS, SKILL_TEST_OPTIONS, SKILL_USE_OPTIONS,
} from "../../../data/skillActions.js";
import { attackAttribute, attackForKind, attackList, attackName } from "../../items/attacks.js";
import { listOf, ownsSkill } from "../../core/records.js";
import { isAdaptablePick } from "../../character/racialRules.js";
import { hasCriticalFocusFlag, hasRechargeFlag, skillTestAttribute } from "../skillText.js";

const use = (l, c) => ({ k: "use", l, c });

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
function attackActions(character, skill, { r, c }) {
  const chosen = attackForKind(character, r);
  const candidates = chosen ? [chosen] : [];
  if (ANY_MELEE_ATTACK_SKILLS.includes(skill.name)) {
    for (const attack of attackList(character)) {
      if (attack.isMelee === false) continue;
      if (candidates.some((other) => attackAttribute(other) === attackAttribute(attack))) continue;
      candidates.push(attack);
    }
  }
  const kind = r.charAt(0).toUpperCase() + r.slice(1);
  if (candidates.length === 0) return [{ k: "attack", l: `${kind} attack`, c, r }];
  return candidates.map((attack) => ({
    k: "attack",
    l: `${kind} attack · ${attackName(attack)}`,
    c,
    r,
    a: attackAttribute(attack),
    o: { attackId: attack.id, source: attackName(attack) },
  }));
}

export function dragonWaveActions() {
  return [1, 2, 3, 4, 5, 6].map((c) => ({ k: "test", l: c === 1 ? "Silver" : `Mixed Silver + ${c - 1}d6`, a: "WIS", c }));
}

// The special skills that have one fixed menu; undefined for every other skill.
function fixedMenu(character, skill, context) {
  const { name } = skill;
  if (name === "Play dead" && ownsSkill(character, "Dramatic fall")) return [use("Use", 0)];
  if (skill.isGadgetFunction && skill.functionId === "arcane_battery") return [use("Use", 0)];
  if (skill.isGadgetFunction && skill.functionId === "dart_amplifier") return [use("Use", 1)];
  if ((name === "Arcane battery" || name === "Dart amplifier") && !skill.isGadgetFunction) return [];
  if (name === "Battle surgery" || name === "Flesh implant" || name === "Gadget sacrifice") return [use("Use", 0)];
  if (name === "Life unbound") return [use("Use", 1)];
  if (name === "Doomsayer") return [{ k: "test", l: "Shadowbolt", a: "CHA", c: 0 }];
  if (name === "Wild shape") return [use("Transform", 1)];
  if (name === "Army of one") return ARMY_OF_ONE_OPTIONS.map((action) => ({ ...action }));
  if (skill.origin === "Race" && !isRealignedGrant(character, skill) && !isAdaptablePick(character, skill)) return [];
  if (skill.isGadgetFunction) {
    const gadget = listOf(context?.gadgetSkillActions?.(character, skill));
    if (gadget.length > 0) return gadget;
  }
  return undefined;
}

function testOptions(character, skill) {
  const options = SKILL_TEST_OPTIONS[skill.name];
  if (!options) return null;
  // A racial bolt is bound to the element of its bearer.
  if (skill.name === "Elemental bolt" && skill.origin === "Race" && skill.damageType) {
    return options.filter((option) => option.l === skill.damageType).map((option) => ({ ...option }));
  }
  return options.map((option) => ({ ...option }));
}

/**
 * The actions of one skill entry for this character, in menu order.
 * @param {object} character
 * @param {object} skill an entry of character.skills
 * @param {{gadgetSkillActions?: Function, monkActionList?: Function}} [context] the gadget and
 *   monk rules that add to or adjust the list
 */
export function buildSkillActions(character, skill, context = {}) {
  if (!skill || typeof skill !== "object") return [];
  const fixed = fixedMenu(character, skill, context);
  if (fixed !== undefined) return fixed;

  const focus = isFocusSkill(skill);
  let actions = [];
  const attack = SKILL_ATTACKS[skill.name];
  if (attack) actions.push(...attackActions(character, skill, attack));
  actions.push(...listOf(FIXED_USES[skill.name]).map((action) => ({ ...action })));
  const options = testOptions(character, skill);
  if (options) actions.push(...options);
  if (skill.name === "Dragon wave") actions.push(...dragonWaveActions());
  if (actions.length === 0) {
    const attribute = ownTestAttribute(skill);
    if (attribute) actions.push({ k: "test", l: "Test", a: attribute, c: focus ? focusCostOr1(skill) : 0 });
    else if (focus) actions.push(use("Use", focusCostOr1(skill)));
  }
  const uses = SKILL_USE_OPTIONS[skill.name];
  if (uses) actions = uses.map((action) => ({ ...action }));

  const facts = descriptionFacts(skill.description);
  if (skill.exhausted === true && facts.recharge) actions.push({ k: "recharge", l: "Recharge", c: focusCostOr1(skill) });
  if (facts.critical) actions.push(use("Critical effect", 1));
  const other = RECHARGE_OTHER[skill.name];
  if (other) actions.push({ k: "rechargeOther", l: `Recharge ${other}`, c: 1, t: other });

  const adjust = context?.monkActionList;
  return typeof adjust === "function" ? listOf(adjust(skill, actions)) : actions;
}
