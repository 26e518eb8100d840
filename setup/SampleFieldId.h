#pragma once

// Which field of the selected wells an editor changed. Ids 1 to 17 act on wells (the plate's
// SetTubeField writes them); 25 to 31 act on the whole experiment; other ids change nothing.
enum SampleFieldId
{
    FIELD_WELL_LABEL = 1,
    FIELD_SAMPLE_TYPE = 2, // a type name in either language
    FIELD_NONE = 3,
    FIELD_TUBE_INTEGER = 4,
    FIELD_SAMPLE_NAME = 5,
    FIELD_SAMPLE_ID = 6,
    FIELD_PATIENT_NAME = 7,
    FIELD_SEX = 8, // 0 not set, 1 male, 2 female
    FIELD_AGE = 9,
    FIELD_COLLECT_DATE = 10, // "%Y-%m-%d %H:%M:%S"
    FIELD_PROPOSER = 11,
    FIELD_DEPARTMENT = 12,
    FIELD_CASE_ID = 13,
    FIELD_BED_NO = 14,
    FIELD_HOSPITAL = 15,
    FIELD_CLINIC_ID = 16,
    FIELD_COMMENTS = 17,
    FIELD_REPLICATE_NO = 18, // no well field takes it
    FIELD_HR_SAMPLE_CATEGORY = 25,
    FIELD_HR_PRODUCT_BATCH_NUMBER = 26,
    FIELD_HR_SAMPLE_COUNT = 27,
    FIELD_HR_SAMPLE_STATE = 28,
    FIELD_HR_COMMENT = 29,
    FIELD_HR_TEST_ITEM = 30,
    FIELD_HR_COLLECT_DATE = 31,
};
