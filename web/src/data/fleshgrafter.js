// Battle surgery: the Fleshgrafter's grafts on their Evenfall servants.
//
// The character records the grafts as `battleSurgeryUpgrades`, a list of option ids from the
// table below, e.g. `battleSurgeryUpgrades: ["chitin_plates", "bone_blades"]`. Every servant the
// character summons carries all of them. Unknown ids and repeats are ignored, and only the first
// BATTLE_SURGERY_MAX_UPGRADES distinct known ids count: a servant's body takes no more.
//
// Each option changes a servant's statistics:
// - `servantHpBonus`: added to its maximum HP;
// - `servantDefense`: its Defense score (servants have none otherwise; the highest one counts);
// - `meleeDamageBonus`: added to the value of each of its melee attacks;
// - `extraAttack`: an attack appended to its attack text;
// - `extraSense`: a sense appended to its senses.

export const BATTLE_SURGERY_MAX_UPGRADES = 2;

export const BATTLE_SURGERY_OPTIONS = [
  {
    id: "chitin_plates",
    name: "Chitin plates",
    description: "Overlapping plates of Evenfall chitin are stitched under the servant's hide. The servant has Defense 2.",
    servantHpBonus: 0,
    servantDefense: 2,
    meleeDamageBonus: 0,
    extraAttack: null,
    extraSense: null,
  },
  {
    id: "second_heart",
    name: "Second heart",
    description: "A second heart beats beside the first and keeps the servant on its feet. The servant has 3 more maximum HP.",
    servantHpBonus: 3,
    servantDefense: null,
    meleeDamageBonus: 0,
    extraAttack: null,
    extraSense: null,
  },
  {
    id: "bone_blades",
    name: "Bone blades",
    description: "Sharpened bone juts from the servant's limbs and jaws. Each of its melee attacks deals 1 more damage.",
    servantHpBonus: 0,
    servantDefense: null,
    meleeDamageBonus: 1,
    extraAttack: null,
    extraSense: null,
  },
  {
    id: "acid_gland",
    name: "Acid gland",
    description: "A gland grafted into the servant's throat lets it spit acid. The servant gains the ranged attack [R] 1 (Acid).",
    servantHpBonus: 0,
    servantDefense: null,
    meleeDamageBonus: 0,
    extraAttack: "[R] 1 (Acid)",
    extraSense: null,
  },
  {
    id: "grafted_eyes",
    name: "Grafted eyes",
    description: "A ring of lidless eyes is grafted around the servant's head. The servant has Truesight.",
    servantHpBonus: 0,
    servantDefense: null,
    meleeDamageBonus: 0,
    extraAttack: null,
    extraSense: "Truesight",
  },
];

// Flesh implant: the one implant a Fleshgrafter grafts into their own body. The character keeps
// it as `fleshImplant` ({ id, name, effectText }); its text joins the active effects, so the
// attribute and hit-point changes in it apply like any other effect.
export const FLESH_IMPLANT_OPTIONS = [
  {
    id: "ironbark_sinew",
    name: "Ironbark sinew",
    description: "Cords of grafted sinew, hard as bark, run along your arms and back.",
    effectText: "Flesh implant (Ironbark sinew): STR +1",
  },
  {
    id: "quickened_nerves",
    name: "Quickened nerves",
    description: "Nerves harvested from an Evenfall hound make your reflexes unnaturally quick.",
    effectText: "Flesh implant (Quickened nerves): DEX +1",
  },
  {
    id: "second_heart",
    name: "Grafted heart",
    description: "A second heart beats beside your own and keeps you standing through wounds.",
    effectText: "Flesh implant (Grafted heart): +2 maximum HP",
  },
  {
    id: "cats_eye_lenses",
    name: "Cat's-eye lenses",
    description: "Slitted lenses grown over your eyes gather the faintest light.",
    effectText: "Flesh implant (Cat's-eye lenses): you see in the dark as if you had Darkvision",
  },
  {
    id: "filter_liver",
    name: "Filter liver",
    description: "A grafted organ strains poison from your blood before it can take hold.",
    effectText: "Flesh implant (Filter liver): advantage on CON tests against poison, and you ignore the Intoxicated Condition",
  },
];
